#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <vector>

struct sqlite3;

// The baseline of a benchmark that must do a run's database work and nothing else: every statement the run makes on
// its connection is recorded (its text as prepared and the values bound to it), then run again in the same order,
// transactions included, with plain prepared statements on a fresh copy of the same database.
namespace GrabacionSentencias {

// A bound value as SQLite holds it (type is SQLITE_NULL, SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT or SQLITE_BLOB).
struct Valor {
    int tipo = 0;
    qint64 entero = 0;
    double real = 0;
    QByteArray bytes;  // text in UTF-8, or a blob
};

struct Sentencia {
    QByteArray sql;
    std::vector<Valor> valores;  // by parameter number, from 1
};

// Records what the connection runs while it lives (statements run by triggers belong to theirs and are left out).
// The values are read back from SQLite's expanded text of the statement: a real keeps 15 significant digits.
class Grabacion {
public:
    explicit Grabacion(sqlite3* db);
    ~Grabacion();
    Grabacion(const Grabacion&) = delete;
    Grabacion& operator=(const Grabacion&) = delete;

    void para();
    const std::vector<Sentencia>& sentencias() const { return sentencias_; }
    // The first statement whose values could not be read back, if any.
    const QString& error() const { return error_; }

private:
    static int traza(unsigned tipo, void* yo, void* sentencia, void* texto);
    sqlite3* db_;
    std::vector<Sentencia> sentencias_;
    QString error_;
};

// Runs the statements on db in their order: each text prepared once and kept, its values bound, every row stepped
// through and every column read. Empty when every statement ran; else what failed first.
QString Reproduce(sqlite3* db, const std::vector<Sentencia>& sentencias);

}  // namespace GrabacionSentencias
