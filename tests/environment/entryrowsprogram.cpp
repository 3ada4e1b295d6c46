#include <QTemporaryDir>
#include <QTest>

// The Qt Test that entryrows.sh splits into entries of rows: a row that skips, and rows that
// only its listing or only its run has, as tags made by the environment would be, or that it
// has twice. It makes a temporary folder as it is made, as the project's tests do.
class EntryRowsProgram : public QObject
{
    Q_OBJECT
private slots:
    void whole() { }

    void rows_data()
    {
        QTest::addColumn<bool>("skips");
        QTest::newRow("first") << false;
        QTest::newRow("skips with its reason") << true;
        QTest::newRow("second") << false;
        if (qEnvironmentVariableIsSet("ENTRYROWS_LISTED_ONLY"))
            QTest::newRow("only at the listing") << false;
        if (qEnvironmentVariableIsSet("ENTRYROWS_AT_THE_RUN"))
            QTest::newRow("only where it runs") << false;
        if (qEnvironmentVariableIsSet("ENTRYROWS_TWICE"))
            QTest::newRow("second") << false;
    }

    void rows()
    {
        QFETCH(bool, skips);
        if (skips)
            QSKIP("a row that skips has run");
    }

    void last() { }

private:
    QTemporaryDir m_folder;
};

QTEST_GUILESS_MAIN(EntryRowsProgram)
#include "entryrowsprogram.moc"
