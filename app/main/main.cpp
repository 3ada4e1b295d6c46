#include "app/options.h"
#include "app/startup.h"
#include "app/themestylesheet.h"
#include "assets/assets.h"
#include "resources/storefile.h"
#include "ui/pralunewindow.h"
#include "ui/viewbase/modaldialogs.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWindow>

#include <optional>

int main(int argc, char *argv[])
{
    const Options options = load_from_environment(QString::fromLatin1(Startup::organization),
                                                  QString::fromLatin1(Startup::application));
    Startup::selectInputMethod(options);

    QApplication app(argc, argv);
    Startup::setApplicationIdentity();
    save_to_cache(options);
    initPraluneAssets();
    registerPraluneFonts();
    applyThemeStyleSheet(options.color_theme, options.font_type);

    int exitCode = 0;
    std::optional<SharedStoreWait> closing;
    {
        PraluneWindow window;
        window.show();
        // Over the window once the window manager has put it on the screen (before that, its
        // place is not known and the box lands anywhere): the user must know before changing
        // anything.
        const QString unusable = unusable_environment_file();
        if (!unusable.isEmpty()) {
            auto *shown = new QTimer(&window);
            shown->setInterval(50);
            QObject::connect(shown, &QTimer::timeout, &window, [&window, shown, unusable] {
                if (!window.windowHandle() || !window.windowHandle()->isExposed())
                    return;
                shown->stop();
                ModalDialogs::warning(
                        &window, QCoreApplication::translate("Startup", "Settings"),
                        QCoreApplication::translate(
                                "Startup",
                                "The settings file %1 cannot be read. The program starts with "
                                "default settings, keeps the file as it is and saves no settings "
                                "of this run to it.")
                                .arg(QDir::toNativeSeparators(unusable)));
            });
            shown->start();
        }
        exitCode = Startup::runEventLoop([&app] { return app.exec(); });

        // The close saves the options and, with the window, every state: all of them wait
        // for locks held by other processes no longer than one save would.
        closing.emplace();

        // The window is still there: its close handling has put the geometry into the cache,
        // and destroying it closes the modules only after the options are safe.
        Startup::writeOptionsBack();
    }
    return exitCode;
}
