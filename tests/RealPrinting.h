#pragma once
// Printing on CUPS for real in a test: no print folder, and a queue whose printer is off.
#include "platform/print/Printers.h"

#include <QCoreApplication>
#include <QProcess>
#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// Real printing for the duration of a test, whatever the environment says.
class RealPrinting {
public:
    RealPrinting() : saved_(qgetenv("MOREVA_PRINT_FOLDER")) {
        qunsetenv("MOREVA_PRINT_FOLDER");
        print::SetPrintFolder({});
    }
    ~RealPrinting() {
        if (!saved_.isEmpty()) qputenv("MOREVA_PRINT_FOLDER", saved_);
    }
    RealPrinting(const RealPrinting&) = delete;
    RealPrinting& operator=(const RealPrinting&) = delete;

private:
    QByteArray saved_;
};

// A CUPS queue for a network ticket printer that is switched off: its device a socket to a
// local port nothing listens on, which the socket backend keeps trying. Set up with lpadmin
// (root or sudo) for one test and removed with its jobs afterwards; name() is empty when the
// queue cannot be set up.
class PrinterOff {
public:
    PrinterOff() {
        const int port = closedPort();
        const QString name = QString("moreva_off_%1").arg(QCoreApplication::applicationPid());
        if (port > 0 && lpadmin({"-p", name, "-E", "-v", QString("socket://127.0.0.1:%1").arg(port), "-m", "raw"}))
            name_ = name;
    }
    ~PrinterOff() {
        if (!name_.isEmpty()) lpadmin({"-x", name_});
    }
    PrinterOff(const PrinterOff&) = delete;
    PrinterOff& operator=(const PrinterOff&) = delete;

    QString name() const { return name_; }

private:
    // A port the system just gave out and took back: nothing listens there.
    static int closedPort() {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        const bool ok = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0;
        if (fd >= 0) close(fd);
        return ok ? ntohs(a.sin_port) : 0;
    }
    static bool lpadmin(const QStringList& args) {
        QProcess p;
        if (geteuid() == 0)
            p.start("lpadmin", args);
        else
            p.start("sudo", QStringList{"-n", "lpadmin"} + args);
        return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QString name_;
};
