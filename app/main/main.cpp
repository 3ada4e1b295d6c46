#include "app/options.h"
#include "app/startup.h"
#include "app/themestylesheet.h"
#include "assets/assets.h"
#include "resources/storefile.h"
#include "ui/pralunewindow.h"

#include <QApplication>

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
