#include "desktop/WindowMemory.h"

#include <memory>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QTableView>

namespace spoolmar {

namespace {
// Each program its own file, beside the other programs' of the family.
std::unique_ptr<QSettings> programSettings()
{
    return std::make_unique<QSettings>(QStringLiteral("Spoolmar"), QCoreApplication::applicationName());
}
}  // namespace

bool WindowMemory::keep(QMainWindow* window)
{
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, [window] { remember(window); });
    return restore(window);
}

bool WindowMemory::restore(QMainWindow* window)
{
    const auto s = programSettings();
    const QByteArray geometry = s->value(QStringLiteral("window/geometry")).toByteArray();
    const bool restored = !geometry.isEmpty() && window->restoreGeometry(geometry);
    if (!restored) {
        // The default size, cut down to the screen (a small screen or a large scale). The
        // size does not count the window manager's frame, unknown before the first show:
        // room is kept for a title bar and borders, or the status bar ends below the screen.
        if (const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen()) {
            const QRect free = screen->availableGeometry();
            const QSize frame(16, 48);
            const QSize size = window->size().boundedTo((free.size() - frame) * 0.95);
            window->resize(size);
            window->move(free.center() - QPoint(size.width() / 2, size.height() / 2));
        }
    }
    window->restoreState(s->value(QStringLiteral("window/state")).toByteArray());
    return restored;
}

void WindowMemory::remember(QMainWindow* window)
{
    const auto s = programSettings();
    s->setValue(QStringLiteral("window/geometry"), window->saveGeometry());
    s->setValue(QStringLiteral("window/state"), window->saveState());
}

void WindowMemory::restore(QHeaderView* header, const QString& key)
{
    const auto s = programSettings();
    const QByteArray state = s->value(QStringLiteral("columns/") + key).toByteArray();
    if (state.isEmpty() || !header->restoreState(state))
        return;
    // The rows follow the sort order shown.
    if (auto* view = qobject_cast<QTableView*>(header->parentWidget());
        view && view->isSortingEnabled() && header->sortIndicatorSection() >= 0)
        view->sortByColumn(header->sortIndicatorSection(), header->sortIndicatorOrder());
}

void WindowMemory::remember(const QHeaderView* header, const QString& key)
{
    const auto s = programSettings();
    s->setValue(QStringLiteral("columns/") + key, header->saveState());
}

} // namespace spoolmar
