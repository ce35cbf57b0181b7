/*
 * Seeds an office database, composes fixed-width answer lines, and runs the pre-load and the
 * import over them, so a test can read the changed columns back. A test first stores applications
 * or sheets, then writes lines with the line builders and fichero, and hands the path to importa,
 * which goes through precarga itself. The same applicants, codes and remittance numbers have to
 * appear in the rows and in the lines if a test wants them to meet. The readers de2, sol, fic and
 * rfi return one column straight from the tables.
 */
#pragma once

#include <QDir>
#include <optional>

#include "incidences/respuestas_agencia.h"
#include "remittance/remesa_fixture.h"
#include "shell/text/presence.h"
#include "support/fake_report_sink.h"

// An office with remitted applications and incidence sheets, and the agency's answer files written as lines of
// blanks with the values at their columns.
class RespuestasFixture : public RemesaFixture {
public:
    inline static const QString kOtro = QStringLiteral("22222222J");
    NullProgress progreso;
    FakeReportSink sink;
    // Filled by the callback that importa passes on, one entry per call, so an empty list means no
    // call took place.
    QList<std::pair<QString, QList<int>>> dialogos;  // what the target dialog was shown
    // The callback gives this same answer to every call, so a test sets it before importa.
    int respuestaDialogo = 0;

    // The first applicant gets a second surname and a first name equal to the defaults that
    // lineaExpediente writes; the other keeps whatever solicitante stores by itself.
    RespuestasFixture()
    {
        solicitante(kCif, {{"FSOLAPELL2", QStringLiteral("PÉREZ")}, {"FSOLNOMBRE", QStringLiteral("JUAN")}});
        solicitante(kOtro);
    }

    // The applicant's application in a state, its control code and remittance.
    void remitida(const QString& cif, int sol, int estado, int dc, int remesa = 7)
    {
        solicitud(cif, sol);
        pon("D00DE2", {{"FDE2ESTPAC", estado}, {"FDE2DC", dc}, {"FDE2REMPAC", remesa}}, cif, sol);
    }
    QVariant de2(const QString& cif, int sol, const char* campo)
    {
        // A column name cannot be a bound parameter, so it is spliced into the SQL, while the key
        // values are bound.
        return t.scalar(
            QStringLiteral("SELECT %1 FROM D00DE2 WHERE FDE2CIFNIF = ? AND FDE2CODSOL = ?").arg(QLatin1String(campo)),
            {cif, sol});
    }
    QVariant sol(const QString& cif, const char* campo)
    {
        return t.scalar(QStringLiteral("SELECT %1 FROM D00SOL WHERE FSOLCIFNIF = ?").arg(QLatin1String(campo)), {cif});
    }

    // A line of the file of file numbers and entry dates (236 characters unless cut), of a remittance and its
    // registration.
    static QString lineaExpediente(const QString& cif, const QString& dc, const QString& expediente,
                                   const QString& fechaHora, int longitud = 236, const QList<int>& lineas = {137, 139},
                                   const QString& remesa = QStringLiteral("0007"),
                                   const QString& registro = QStringLiteral("REG-2013-000000000001"))
    {
        // Columns count from 1: a value of four characters put at 233 ends at 236, the full
        // length.
        Linea l(longitud);
        l.en(1, cif).en(10, QStringLiteral("GARCÍA")).en(80, QStringLiteral("PÉREZ")).en(105, QStringLiteral("JUAN"));
        l.en(130, dc).en(135, QStringLiteral("N")).en(136, QStringLiteral("N"));
        // The 41 flags from 137 to 177 start as N and the listed ones are then overwritten with S,
        // so this order matters. The default marks 137 and 139.
        for (int c = 137; c <= 177; ++c) l.en(c, QStringLiteral("N"));
        for (int c : lineas) l.en(c, QStringLiteral("S"));
        l.en(179, QStringLiteral("103010001")).en(188, expediente).en(195, fechaHora);
        l.en(207, QStringLiteral("IX0001")).en(213, registro);
        // A cut line of 235 has room for three characters at 233, so "0007" goes in as "007".
        // Shorter lines carry no remittance.
        if (longitud >= 236)
            l.en(233, remesa);
        else if (longitud == 235)
            l.en(233, remesa.right(3));
        return l;
    }
    // A line of the sheets' registration file.
    static QString lineaFicha(const QString& cif, const QString& ficha, const QString& fecha,
                              const QString& remesa = QStringLiteral("0003"))
    {
        // The fields touch one another: the registration takes 20 characters from 44 to 63, and
        // the four of the remittance fill 64 to 67. A value of another width would run into its
        // neighbour or leave blanks.
        return Linea(67)
            .en(1, cif)
            .en(10, QStringLiteral("01234"))
            .en(15, QStringLiteral("103010001"))
            .en(24, ficha)
            .en(26, fecha)
            .en(32, QStringLiteral("999999"))
            .en(38, QStringLiteral("FX0042"))
            .en(44, QStringLiteral("REGFIC-0000000000077"))
            .en(64, remesa);
    }
    QString fichero(const QStringList& lineas, const QString& nombre = QStringLiteral("EXP.ANE"))
    {
        const QString ruta = QDir(carpeta).filePath(nombre);
        EXPECT_FALSE(TextFile::writeLines(ruta, lineas));
        return ruta;
    }

    // A sheet of the applicant as the sheet window saves it, with its state and remittance.
    void ficha(const QString& cif, int numero, int estado, int remesa)
    {
        // The control code 01234 is the one lineaFicha writes at column 10.
        fila(QStringLiteral("D00FIC"), {{"FFICCIFNIF", cif},
                                        {"FFICNUMERO", numero},
                                        {"FFICESTADO", estado},
                                        {"FFICNUMREM", remesa},
                                        {"FFICDC", QStringLiteral("01234")},
                                        {"FFICTIPFIC", QStringLiteral("01")}});
    }
    void remesaFichas(int codigo)
    {
        // The entity code 103010001 is the one lineaFicha writes at column 15.
        fila(QStringLiteral("D00RFI"), {{"FRFICODIGO", codigo},
                                        {"FRFICODENT", QStringLiteral("103010001")},
                                        {"FRFIFECEMI", QStringLiteral("2013-06-01 10:00:00")},
                                        {"FRFICODUSU", QStringLiteral("0001")}});
    }
    QVariant fic(const QString& cif, int numero, const char* campo)
    {
        return t.scalar(
            QStringLiteral("SELECT %1 FROM D00FIC WHERE FFICCIFNIF = ? AND FFICNUMERO = ?").arg(QLatin1String(campo)),
            {cif, numero});
    }
    QVariant rfi(int codigo)
    {
        return t.scalar(QStringLiteral("SELECT FRFIIDREG FROM D00RFI WHERE FRFICODIGO = ?"), {codigo});
    }

    Incidencias::ListaRespuesta precarga(Incidencias::Respuesta tipo, const QString& ruta)
    {
        // A refused file gives no list. The test is then marked as failed and an empty list
        // returned, so the caller never reads an empty optional.
        std::optional<Incidencias::ListaRespuesta> l = Incidencias::PreCarga(tipo, datos, prompter, ruta);
        EXPECT_TRUE(l.has_value());
        return l ? *l : Incidencias::ListaRespuesta();
    }
    // Pre-loads the file and imports every row, or those at the positions given (the user confirming).
    Incidencias::ResultadoRespuesta importa(Incidencias::Respuesta tipo, const QString& ruta,
                                            std::optional<QList<int>> seleccion = std::nullopt)
    {
        const Incidencias::ListaRespuesta l = precarga(tipo, ruta);
        // No selection means all rows: with three listed, positions 0, 1 and 2. An empty list
        // passed by the test is a different case and selects none.
        if (!seleccion) {
            seleccion.emplace();
            for (int f = 0; f < l.filas; ++f) *seleccion << f;
        }
        Incidencias::ServiciosRespuesta s{datos, prompter, progreso, [this](const QString& a, const QList<int>& c) {
                                              dialogos.append({a, c});
                                              return respuestaDialogo;
                                          }};
        return Incidencias::Importar(tipo, s, l, *seleccion);
    }
};
