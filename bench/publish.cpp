// Publishing a report folder by FTP: how long the pages take to reach the server, each confirmed there
// before it counts, against the floor: the same pages stored in one plain connection of Python's ftplib,
// without a check of any kind. Two servers this program starts on 127.0.0.1 and a free port: pyftpdlib and
// vsftpd (the one most web hosts run; as root in its usual form, anonymous users shut in their folder,
// otherwise as the user who runs the bench). The pages go to the folder "pub" of the server's login folder.
//
//   publish          300 pages of 12 KB, three rounds to each server
//   publish --small  20 pages, one round to each (a quick proof that it runs)
//   publish --server HOST:PORT[/FOLDER] --user NAME --password WORD
//                    to a server already running instead

#include "../tests/core/LocalFtpServer.h"
#include "TestDataFile.h"
#include "exchange/PublishWeb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A page of about `bytes` bytes that differs from its neighbours, as report pages do.
QByteArray page(int n, int bytes) {
    QByteArray html = "<html><body><table>\r\n";
    for (int row = 0; html.size() < bytes - 32; ++row)
        html += "<tr><td>" + QByteArray::number(n) + "</td><td>Team " + QByteArray::number(row) + "</td><td>" +
                QByteArray::number(row * 7 % 1000) + "</td></tr>\r\n";
    return html + "</table></body></html>\r\n";
}

const char* argAfter(int argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    return nullptr;
}

int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
                       ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0;
    ::close(fd);
    return bound ? ntohs(address.sin_port) : 0;
}

bool accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// A vsftpd on 127.0.0.1 letting anyone in anonymously to write in the folder "pub" of its login folder. As
// root it runs as it usually does, each anonymous user shut in that folder as the user "ftp"; otherwise it
// runs as the user who starts it, who is all it can act as.
class LocalVsftpd {
public:
    ~LocalVsftpd() {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(5000))
                m_server.kill();
        }
    }

    // Empty when it runs, else why not.
    QString start() {
        const QString program = QStandardPaths::findExecutable(
            QStringLiteral("vsftpd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")});
        if (program.isEmpty())
            return QStringLiteral("vsftpd is not installed");
        const QDir dir(m_dir.path());
        const QString root = dir.filePath(QStringLiteral("root"));
        QDir().mkpath(root + QStringLiteral("/pub"));
        QDir().mkpath(dir.filePath(QStringLiteral("empty")));
        QByteArray config = "listen=YES\nlisten_address=127.0.0.1\nbackground=NO\nanonymous_enable=YES\n"
                            "no_anon_password=YES\nanon_upload_enable=YES\nanon_mkdir_write_enable=YES\n"
                            "anon_other_write_enable=YES\nwrite_enable=YES\nlocal_enable=NO\nxferlog_enable=NO\n"
                            "connect_from_port_20=NO\n";
        config += "listen_port=" + QByteArray::number(m_port = freePort()) + "\nanon_root=" + QFile::encodeName(root) +
                  "\nsecure_chroot_dir=" + QFile::encodeName(dir.filePath(QStringLiteral("empty"))) + "\n";
        const passwd* ftp = ::getpwnam("ftp");
        if (::geteuid() == 0 && ftp) {
            // The login folder may not be writable by the anonymous user, its "pub" must be.
            ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
            ::chmod(QFile::encodeName(root).constData(), 0555);
            if (::chown(QFile::encodeName(root + QStringLiteral("/pub")).constData(), ftp->pw_uid, ftp->pw_gid) != 0)
                return QStringLiteral("the folder pub cannot be given to the user ftp");
            m_form = QStringLiteral("as root, anonymous users shut in their folder");
        } else {
            config += "run_as_launching_user=YES\n";
            m_form = QStringLiteral("as the user who runs the bench");
        }
        const QString file = dir.filePath(QStringLiteral("vsftpd.conf"));
        QFile conf(file);
        if (m_port == 0 || !conf.open(QIODevice::WriteOnly) || conf.write(config) != config.size())
            return QStringLiteral("its configuration cannot be written");
        conf.close();
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.start(program, {file});
        for (int i = 0; i < 250 && m_server.state() != QProcess::NotRunning; ++i) {
            if (accepts(m_port))
                return QString();
            QThread::msleep(20);
        }
        return QStringLiteral("vsftpd did not start: ") + QString::fromLocal8Bit(m_server.readAll()).trimmed();
    }

    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    QString form() const { return m_form; }
    QString root() const { return QDir(m_dir.path()).filePath(QStringLiteral("root")); }

private:
    QTemporaryDir m_dir;
    QProcess m_server;
    int m_port = 0;
    QString m_form;
};

// Stores every page of folder, in one plain ftplib connection, into the folder of location; milliseconds a
// page, or a negative number with the reason in *why.
double floorMs(const QString& location, const QString& user, const QString& password, const QString& folder,
               QString* why) {
    static const char* const script = R"(
import ftplib, io, os, sys, time
location, user, password, folder = sys.argv[1:5]
host, _, remote = location.partition("/")
host, _, port = host.partition(":")
ftp = ftplib.FTP()
ftp.connect(host, int(port or 21))
ftp.login(user, password)
if remote:
    ftp.cwd(remote)
pages = [(n, open(os.path.join(folder, n), "rb").read()) for n in sorted(os.listdir(folder)) if n.endswith(".html")]
start = time.perf_counter()
for name, data in pages:
    ftp.storbinary("STOR " + name, io.BytesIO(data))
print((time.perf_counter() - start) * 1000 / len(pages))
ftp.quit()
)";
    const QString python = LocalFtpServer::available() ? QString::fromLocal8Bit(FTP_PYTHON) : QStringLiteral("python3");
    QProcess run;
    run.start(python, {QStringLiteral("-c"), QString::fromLatin1(script), location, user, password, folder});
    bool ok = run.waitForFinished(300000) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
    const double ms = QString::fromLocal8Bit(run.readAllStandardOutput()).trimmed().toDouble(&ok);
    if (!ok)
        *why = QString::fromLocal8Bit(run.readAllStandardError()).trimmed().section(QLatin1Char('\n'), -1);
    return ok ? ms : -1;
}

// Publishes the folder to location in rounds and sets the figures beside the floor; false when a round did
// not send every page.
bool measure(const char* server, const QString& location, const QString& user, const QString& password,
             const QString& folder, int pages, int rounds, TestDataFile& data) {
    double best = -1;
    for (int round = 1; round <= rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const PublishResult result = publishReports(location, user, password, folder, {});
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        std::printf("%s: round %d: %d pages of 12 KB in %.0f ms (%.2f ms a page), %d sent%s\n", server, round, pages,
                    ms, ms / pages, result.sent, result.complete ? "" : ", INCOMPLETE");
        for (const auto& box : data.ui().boxes)
            std::printf("  box: %s\n", qPrintable(box.text));
        if (!result.complete)
            return false;
        best = best < 0 ? ms / pages : std::min(best, ms / pages);
    }
    // The floor is measured as often as the publish, its best time kept likewise: the machine's other work
    // slows either at times.
    QString why;
    double floor = -1;
    for (int round = 1; round <= rounds; ++round) {
        const double ms = floorMs(location, user, password, folder, &why);
        if (ms > 0 && (floor < 0 || ms < floor))
            floor = ms;
    }
    if (floor > 0)
        std::printf("%s: one plain ftplib connection storing the same pages, best of %d: %.2f ms a page; the "
                    "publish's best round takes %.1f times that\n",
                    server, rounds, floor, best / floor);
    else
        std::printf("%s: the plain ftplib connection could not be measured: %s\n", server, qPrintable(why));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const bool small = argc > 1 && std::strcmp(argv[1], "--small") == 0;
    const int pages = small ? 20 : 300;
    const int rounds = small ? 1 : 3;
    TestDataFile data;
    QTemporaryDir root;
    if (!data.ok() || !root.isValid())
        return 1;
    const QString folder = QDir(data.folder()).filePath("Reports");
    QDir().mkpath(folder);
    for (int n = 0; n < pages; ++n) {
        QFile f(QDir(folder).filePath(QStringLiteral("rd%1.html").arg(n, 4, 10, QLatin1Char('0'))));
        if (!f.open(QIODevice::WriteOnly) || f.write(page(n, 12 * 1024)) < 0)
            return 1;
    }

    if (const char* server = argAfter(argc, argv, "--server"))
        return measure(server, QString::fromLocal8Bit(server), QString::fromLocal8Bit(argAfter(argc, argv, "--user")),
                       QString::fromLocal8Bit(argAfter(argc, argv, "--password")), folder, pages, rounds, data)
                   ? 0
                   : 1;

    bool ok = true;
    if (LocalFtpServer::available()) {
        LocalFtpServer server;
        QDir().mkpath(root.filePath(QStringLiteral("pub")));
        if (!server.start(root.path(), true, QStringLiteral("tester"), QStringLiteral("s3cret")))
            return 1;
        ok = measure("pyftpdlib", server.address() + QStringLiteral("/pub"), QStringLiteral("tester"),
                     QStringLiteral("s3cret"), folder, pages, rounds, data);
    } else {
        std::printf("pyftpdlib: no python3 with pyftpdlib, nothing measured\n");
    }

    LocalVsftpd vsftpd;
    const QString why = vsftpd.start();
    if (!why.isEmpty()) {
        std::printf("vsftpd: %s, nothing measured\n", qPrintable(why));
        return ok ? 0 : 1;
    }
    std::printf("vsftpd: %s\n", qPrintable(vsftpd.form()));
    return measure("vsftpd", vsftpd.address() + QStringLiteral("/pub"), QStringLiteral("anonymous"), QString(), folder,
                   pages, rounds, data) &&
                   ok
               ? 0
               : 1;
}
