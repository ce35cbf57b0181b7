/*
 * Brings termination signals out of the signal handler into the Qt event loop. The handler writes
 * one byte to a process-wide socket pair; the notifier at the other end wakes onReadable(), which
 * takes the byte and emits quitRequested() as ordinary code.
 */
#include "shell/session/quit_signals.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_fds[2] = {-1, -1};

void onSignal(int)
{
    // Only async-signal-safe calls such as write() may run here, so no Qt signal is emitted.
    const char c = 1;
    [[maybe_unused]] auto n = ::write(g_fds[0], &c, 1);
}
}  // namespace

QuitOnSignals::QuitOnSignals(QObject* parent) : QObject(parent)
{
    if (g_fds[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_fds) != 0) return;
    auto* notifier = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &QuitOnSignals::onReadable);
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
}

QuitOnSignals::~QuitOnSignals()
{
    if (g_fds[0] < 0) return;
    // Default handling returns before the sockets close, so onSignal() does not write to a closed
    // descriptor.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    ::close(g_fds[0]);
    ::close(g_fds[1]);
    g_fds[0] = g_fds[1] = -1;
}

void QuitOnSignals::onReadable()
{
    char c;
    [[maybe_unused]] auto n = ::read(g_fds[1], &c, 1);
    Q_EMIT quitRequested();
}
