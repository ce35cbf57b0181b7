#pragma once

#include <QDateTime>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "shell/db/cclasedatosado.h"
#include "support/fake_prompter.h"
#include "support/test_db.h"

// A database file of a test's own with the tables it names, and connections to it as separate workstations would
// have them: each its own connection, without the connection's busy wait (the class's retries are what is tested),
// with a recorded sleeper instead of real waits.
class DataFile {
public:
    explicit DataFile(const QString& script)
    {
        path_ = t_.emptyFile(QStringLiteral("datos.db3"));
        SqliteDatabase db;
        EXPECT_FALSE(db.open(path_, SqliteDatabase::Mode::Create));
        const Error e = db.execScript(script);
        EXPECT_FALSE(e) << e.description.toStdString();
    }

    QString folder() const { return t_.folder(); }
    QString path() const { return path_; }

    SqliteDatabase open() const
    {
        SqliteDatabase db;
        EXPECT_FALSE(db.open(path_));
        EXPECT_FALSE(db.applySharedFileSettings(0));
        return db;
    }

    template <class T>
    std::unique_ptr<T> connect(const QString& user)
    {
        auto data = std::make_unique<T>();
        data->Conexion(open());
        data->directorio(folder());
        data->Usuario(user);
        data->setPrompter(&prompter);
        data->setSleeper([this](int) {
            ++sleeps;
            if (onSleep) onSleep(sleeps);
        });
        return data;
    }

    // A plain connection for setting up and reading back.
    SqliteDatabase& raw()
    {
        if (!raw_.isOpen()) raw_ = open();
        return raw_;
    }
    QVariant scalar(const QString& sql, const QVariantList& params = {})
    {
        Error e;
        const QVariant v = raw().scalar(sql, params, &e);
        EXPECT_FALSE(e) << sql.toStdString() << ": " << e.description.toStdString();
        return v;
    }
    void exec(const QString& sql, const QVariantList& params = {})
    {
        const Error e = raw().exec(sql, params);
        EXPECT_FALSE(e) << sql.toStdString() << ": " << e.description.toStdString();
    }

    FakePrompter prompter;
    int sleeps = 0;
    std::function<void(int)> onSleep;

private:
    TestDb t_;
    QString path_;
    SqliteDatabase raw_;
};

inline std::function<QDateTime()> fixedClock(const QDateTime& when)
{
    return [when] { return when; };
}

// A helper program of the two-process tests (presence_helper unless named), started and waited on until it
// holds what it was asked to.
class Helper {
public:
    explicit Helper(const QStringList& args, const QString& program = QStringLiteral("presence_helper"))
    {
        process_.setProgram(QStringLiteral(SURCANO_BIN_DIR "/") + program);
        process_.setArguments(args);
        process_.start();
        ready_ = process_.waitForStarted(10000) && process_.waitForReadyRead(20000) &&
                 process_.readAllStandardOutput().startsWith("ready");
        if (!ready_) ADD_FAILURE() << "helper: " << process_.readAllStandardError().toStdString();
    }
    ~Helper() { kill(); }
    bool ready() const { return ready_; }
    void kill()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();  // SIGKILL: nothing of the child's own clean-up runs
            process_.waitForFinished(10000);
        }
    }

private:
    QProcess process_;
    bool ready_ = false;
};
