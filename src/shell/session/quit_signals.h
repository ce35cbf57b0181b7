#pragma once

#include <QObject>

// Turns SIGTERM, SIGINT and SIGHUP into an orderly quit of the event loop, so that the session ends as it does
// when the user closes the main window (presence file released, database closed).
class QuitOnSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitOnSignals(QObject* parent = nullptr);
    ~QuitOnSignals() override;

Q_SIGNALS:
    void quitRequested();

private:
    void onReadable();
};
