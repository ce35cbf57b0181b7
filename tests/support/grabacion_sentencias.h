#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QtGlobal>
#include <vector>

struct sqlite3;

// The baseline of a benchmark that must do a run's database work and nothing else: every statement the run makes on
// its connection is recorded (its text as prepared and the values bound to it), then run again in the same order,
// transactions included, with plain prepared statements on a fresh copy of the same database. The time of a run over
// the time of its replay is what the program adds to the database work it asks for.
namespace GrabacionSentencias {

// A bound value as SQLite holds it (type is SQLITE_NULL, SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT or SQLITE_BLOB).
struct Valor {
    int tipo = 0;
    qint64 entero = 0;
    double real = 0;
    QByteArray bytes;  // text in UTF-8, or a blob
};

struct Sentencia {
    int texto = 0;               // its text among the recording's textos
    std::vector<Valor> valores;  // by parameter number, from 1
};

// A run's statements in order, ready to bind: each distinct text kept once and numbered (a long run makes hundreds
// of thousands of statements from a few hundred texts), so that a replay looks nothing up while it is timed.
struct Sentencias {
    std::vector<QByteArray> textos;
    std::vector<Sentencia> pasos;
    size_t size() const { return pasos.size(); }
    const QByteArray& sql(const Sentencia& s) const { return textos[size_t(s.texto)]; }
};

// Records what the connection runs while it lives (statements run by triggers belong to theirs and are left out).
// The values are read back from SQLite's expanded text of the statement: a real keeps 15 significant digits. Only
// one trace can be set on a connection: nothing else may set one meanwhile.
class Grabacion {
public:
    explicit Grabacion(sqlite3* db);
    ~Grabacion();
    Grabacion(const Grabacion&) = delete;
    Grabacion& operator=(const Grabacion&) = delete;

    void para();
    const Sentencias& sentencias() const { return sentencias_; }
    // The first statement whose values could not be read back, if any.
    const QString& error() const { return error_; }

private:
    static int traza(unsigned tipo, void* yo, void* sentencia, void* texto);
    sqlite3* db_;
    Sentencias sentencias_;
    QHash<QByteArray, int> numeros_;
    QString error_;
};

// Runs the statements on db in their order: each text prepared once at its first use and kept, its values bound,
// every row stepped through and every column read. Empty when every statement ran; else what failed first. A
// statement the run saw fail (a key taken) fails here the same way and the replay goes on.
QString Reproduce(sqlite3* db, const Sentencias& sentencias);

}  // namespace GrabacionSentencias
