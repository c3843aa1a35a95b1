#pragma once
// A full disk and a read-only folder for the life of an object, whoever runs the test, root
// included.
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <csignal>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

// A full disk: no file of this process grows beyond `bytes` (the write that would fails).
class DiskFull {
public:
    explicit DiskFull(rlim_t bytes) : handler_(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        room(bytes);
    }
    ~DiskFull()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, handler_);
    }
    DiskFull(const DiskFull &) = delete;
    DiskFull &operator=(const DiskFull &) = delete;

    // Files may grow to `bytes` from now on.
    void room(rlim_t bytes)
    {
        rlimit tight = saved_;
        tight.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &tight);
    }

private:
    void (*handler_)(int);
    rlimit saved_{};
};

// A read-only folder: the folder and the files in it lose their write permissions, and the
// process the right to write past permissions (CAP_DAC_OVERRIDE, which root holds), so
// nothing can be created, replaced or changed in it.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(QString localPath) : path_(std::move(localPath))
    {
        const QDir dir(path_);
        for (const QString &f : dir.entryList(QDir::Files))
            files_ << dir.filePath(f);
        writable(false);
        overridePermissions(false);
    }
    ~ReadOnlyFolder()
    {
        overridePermissions(true);
        writable(true);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    // True when a new file in the folder cannot be created (the folder is read-only indeed).
    bool holds() const
    {
        QFile probe(QDir(path_).filePath(QStringLiteral("probe.tmp")));
        if (!probe.open(QIODevice::WriteOnly))
            return true;
        probe.close();
        probe.remove();
        return false;
    }

private:
    void writable(bool on) const
    {
        constexpr auto kRead = QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther;
        constexpr auto kWrite = QFile::WriteOwner | QFile::WriteUser;
        constexpr auto kEnter = QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
        QFile::setPermissions(path_, on ? kRead | kWrite | kEnter : kRead | kEnter);
        for (const QString &f : files_)
            QFile::setPermissions(f, on ? kRead | kWrite : kRead);
    }
    static void overridePermissions(bool on)
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
        if (syscall(SYS_capget, &header, data) != 0)
            return;
        constexpr quint32 kOverride = 1u << CAP_DAC_OVERRIDE;
        if (on)
            data[0].effective |= data[0].permitted & kOverride;
        else
            data[0].effective &= ~kOverride;
        syscall(SYS_capset, &header, data);
    }

    QString path_;
    QStringList files_;
};
