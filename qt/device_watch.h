#pragma once
// Serial devices coming and going, seen as entries appearing in or leaving
// the device folders (/dev, and /dev/serial/by-id once it exists). However
// many entries change at once (udev makes several per adapter), the watch
// reports at most one change per settling time.
#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QTimer>

class CDeviceWatch : public QObject {
    Q_OBJECT
public:
    // The folders the system's serial devices appear in.
    static QStringList SystemFolders();

    // Watches those of folders that exist; the others are looked for again
    // after each change.
    explicit CDeviceWatch(QStringList folders, QObject* parent = nullptr);

signals:
    void devicesChanged();

private:
    void WatchExisting();

    QStringList m_folders;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
};
