#include "qt/device_watch.h"

#include <QFileInfo>

namespace {
// Long enough to gather udev's burst for one adapter (the node, its links),
// short enough that the list follows within a glance.
constexpr int SETTLE_MS = 250;
}  // namespace

QStringList CDeviceWatch::SystemFolders()
{
    return {QStringLiteral("/dev"), QStringLiteral("/dev/serial/by-id")};
}

CDeviceWatch::CDeviceWatch(QStringList folders, QObject* parent) : QObject(parent), m_folders(std::move(folders))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(SETTLE_MS);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        // The first change of a burst starts the wait; the rest fall into it.
        if (!m_settle.isActive())
            m_settle.start();
    });
    connect(&m_settle, &QTimer::timeout, this, [this] {
        WatchExisting();
        emit devicesChanged();
    });
    WatchExisting();
}

void CDeviceWatch::WatchExisting()
{
    const QStringList watched = m_watcher.directories();
    for (const QString& folder : m_folders)
        if (!watched.contains(folder) && QFileInfo(folder).isDir())
            m_watcher.addPath(folder);
}
