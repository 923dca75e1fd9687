// Standard actions wear the desktop's icon theme; without a theme, or where the theme
// lacks an icon, the program's own drawing stands in, so no button is ever blank.
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include "desktop/ToolbarIcons.h"

class TestToolbarIcons : public QObject {
    Q_OBJECT

    static QRgb middle(const QIcon& icon) { return icon.pixmap(24, 24).toImage().pixel(12, 12); }

private slots:
    void themeFirstThenOwnDrawing()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString theme = dir.filePath(QStringLiteral("plain"));
        QVERIFY(QDir().mkpath(theme + QStringLiteral("/24x24/actions")));
        QFile index(theme + QStringLiteral("/index.theme"));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=plain\nDirectories=24x24/actions\n\n"
                    "[24x24/actions]\nSize=24\nType=Fixed\nContext=Actions\n");
        index.close();
        QImage red(24, 24, QImage::Format_ARGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(theme + QStringLiteral("/24x24/actions/document-open.png")));

        const QStringList paths = QIcon::themeSearchPaths();
        const QString name = QIcon::themeName();
        QIcon::setThemeSearchPaths({dir.path()});

        // No theme: every standard icon is the program's own.
        QIcon::setThemeName(QStringLiteral("none-such"));
        const QRgb ownOpen = middle(ToolbarIcons::abrir());
        for (const QIcon& icon : {ToolbarIcons::novo(), ToolbarIcons::abrir(), ToolbarIcons::salvar(),
                                  ToolbarIcons::imprimir(), ToolbarIcons::addRow(), ToolbarIcons::removeRow(),
                                  ToolbarIcons::undo(), ToolbarIcons::redo()})
            QVERIFY(!icon.pixmap(24, 24).isNull());

        // The theme's own icon where it has one; the drawing for the rest.
        QIcon::setThemeName(QStringLiteral("plain"));
        QCOMPARE(middle(ToolbarIcons::abrir()), QColor(Qt::red).rgb());
        QVERIFY(middle(ToolbarIcons::abrir()) != ownOpen);
        QVERIFY(!ToolbarIcons::salvar().pixmap(24, 24).isNull());
        QVERIFY(middle(ToolbarIcons::salvar()) != QColor(Qt::red).rgb());

        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(name);
    }
};

QTEST_MAIN(TestToolbarIcons)
#include "tst_toolbar_icons.moc"
