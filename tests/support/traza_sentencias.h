#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The baseline of a same-work benchmark: every statement a run makes on its connection recorded with its bound
// values (transactions included, as the run begins and ends them), then run again with plain SQLite calls on a
// fresh copy of the same database. The time of a run over the time of its replay is what the program adds to the
// database work it asks for.
namespace Bench {

struct Sentencia {
    QString sql;
    QVariantList valores;  // texts, integers, doubles, blobs (QByteArray) and nulls, as bound
};

// Records the statements the connection runs while it lives (a trigger's own statements are part of the statement
// that fired it, and are not recorded). Only one trace can be set on a connection: nothing else may set one meanwhile.
class TrazaSentencias {
public:
    explicit TrazaSentencias(sqlite3* db);
    ~TrazaSentencias();
    TrazaSentencias(const TrazaSentencias&) = delete;
    TrazaSentencias& operator=(const TrazaSentencias&) = delete;

    const QList<Sentencia>& sentencias() const { return sentencias_; }

private:
    static int anota(unsigned tipo, void* contexto, void* sentencia, void* texto);
    sqlite3* db_;
    QList<Sentencia> sentencias_;
    QHash<QByteArray, QString> textos_;
};

// The recorded statements made ready to run raw: each distinct text numbered, the values converted to what the
// SQLite binding calls take, before any clock starts.
class Repeticion {
public:
    explicit Repeticion(const QList<Sentencia>& sentencias);
    ~Repeticion();
    Repeticion(const Repeticion&) = delete;
    Repeticion& operator=(const Repeticion&) = delete;

    // Runs every statement on the connection in order: each text prepared once at its first use and kept, the
    // values bound, stepped to the end with every column of every row read. Answers the statements that failed
    // (a run's own failed statements fail again).
    int ejecuta(sqlite3* db);
    int size() const { return int(pasos_.size()); }

private:
    struct Valor {
        enum Tipo { Nulo, Entero, Real, Texto, Blob } tipo = Nulo;
        qint64 entero = 0;
        double real = 0;
        QByteArray bytes;
    };
    struct Paso {
        int texto;
        std::vector<Valor> valores;
    };
    std::vector<QByteArray> textos_;
    std::vector<Paso> pasos_;
    std::vector<sqlite3_stmt*> preparadas_;
    void finaliza();
};

// Processor seconds this process has used so far (every thread, user and system).
double SegundosProcesador();

}  // namespace Bench
