/*
 * Before each test, builds a stored sheet whose rows cover the different kinds of line, so that a
 * test can compare its output with known values. Incidences are imported first, then composed into
 * lines and saved through the same functions the program calls, so the rows and their keys come
 * from real saves. Only afterwards does direct SQL overwrite chosen columns, finding rows by
 * diagnostic number and proposal order. A fatal assertion in the set-up stops it there, and
 * GoogleTest then skips the test body.
 */
#pragma once

#include "incidences/borrar_ficha.h"
#include "incidences/fichas_fixture.h"

// A sheet with lines on every tab, made by the sheet save: a parcel line with three proposals, a parcel line whose
// only proposal was deleted from a filtered list (its current data stays), twelve livestock lines, an other line and
// a nut line; its values then set to known ones. A second sheet of the applicant has no line.
class FichaImpresaBase : public FichasBase {
protected:
    static constexpr int kGanado = 12;

    void SetUp() override
    {
        QList<FicheroDiagnostico::Registro> registros{incidencia(1, 122, 20, 0), incidencia(5, 122, 20, 0),
                                                      incidencia(4, 9001), incidencia(3, 204, 125, 7)};
        // Numbers 10 to 21, clear of the 1, 3, 4 and 5 above, because marcada() later picks each
        // incidence by its number.
        for (int i = 0; i < kGanado; ++i) registros << incidencia(10 + i, 1351);
        for (FicheroDiagnostico::Registro& r : registros)
            r.insert(QStringLiteral("NU_EXPTE"), QStringLiteral("987654"));
        // Index 2 is incidence 4, the one saved further down as the other line; reordering the
        // list would give the value to another record.
        registros[2].insert(QStringLiteral("TX_CVD_3"), QStringLiteral("VALOR"));
        importaValidacion(registros, 1);
        incidenciaOtrosDatos();
        t.exec(
            QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLNOMBRE, FSOLAPELL1, FSOLAPELL2, FSOLCODENT) VALUES "
                           "(1, '12345678Z', 'ANA', 'PEREZ', 'GIL', '103010001')"));
        // The code matches the applicant's FSOLCODENT, so the entity's name can be found from the
        // applicant.
        t.exec(QStringLiteral("INSERT INTO M00ENT (FENTCODIGO, FENTNOMBRE) VALUES ('103010001', 'OFICINA')"));
        ficha = nuevaFicha(QStringLiteral("ALEGO QUE LA PARCELA ES MÍA"));
        numero = ficha.numero;

        using namespace Incidencias;
        const Composicion s = compone(marcada(1), numero);
        ASSERT_TRUE(s.nueva);
        // All three proposals hang from the same line, and the updates below tell them apart by
        // FFIPORDEN 1, 2 and 3. The flag is set before every save, so none depends on what the
        // previous one left in it.
        for (int i = 0; i < 3; ++i) {
            FilaLinea propuesta = NuevaPropuesta(RejillaFicha::Actual, s.linea);
            ficha.nuevo = true;
            ASSERT_EQ(GuardaSuperficie(datos, prompter, ficha, RejillaFicha::Actual, s.linea, propuesta),
                      ResultadoGuardar::Guardado);
        }
        const Composicion s5 = compone(marcada(5), numero);
        FilaLinea propuesta5 = NuevaPropuesta(RejillaFicha::Actual, s5.linea);
        ficha.nuevo = true;
        ASSERT_EQ(GuardaSuperficie(datos, prompter, ficha, RejillaFicha::Actual, s5.linea, propuesta5),
                  ResultadoGuardar::Guardado);
        LineaABorrar borrar;
        borrar.cifNif = kCif;
        borrar.numero = numero;
        borrar.numVal = marcada(5).numVal;
        borrar.numDia = marcada(5).numDia;
        borrar.orden = 1;
        LineaBorrada borrada;
        // A delete that returns no error may still have matched nothing, hence the second check on
        // encontrada.
        ASSERT_FALSE(BorraLineaFicha(datos, borrar, borrada));
        ASSERT_TRUE(borrada.encontrada);
        // A fatal assertion inside guardaLinea only leaves that helper; the wrapper makes it end
        // the set-up too.
        for (int i = 0; i < kGanado; ++i)
            ASSERT_NO_FATAL_FAILURE(guardaLinea(ficha, marcada(10 + i), RejillaFicha::Ganaderia, 4));
        ASSERT_NO_FATAL_FAILURE(guardaLinea(ficha, marcada(4), RejillaFicha::Otros, 5));
        const Composicion n = compone(marcada(3), numero);
        ASSERT_EQ(n.pestana, 6);
        FilaLinea pn = NuevaPropuesta(RejillaFicha::CasActual, n.linea);
        ficha.nuevo = true;
        ASSERT_EQ(GuardaSuperficie(datos, prompter, ficha, RejillaFicha::CasActual, n.linea, pn),
                  ResultadoGuardar::Guardado);
        ASSERT_TRUE(prompter.errors.isEmpty());

        const QString dia1 = QString::number(marcada(1).numDia), dia3 = QString::number(marcada(3).numDia);
        t.exec(QStringLiteral(
            "INSERT INTO M00VAR (FVARCODPRD, FVARCODIGO, FVARNOMBRE) VALUES ('020', '901', 'TEMPRANA')"));
        // With no WHERE this changes every sheet, so the second one is created only after it and
        // keeps its own values.
        t.exec(QStringLiteral("UPDATE D00FIC SET FFICTIPFIC = '01', FFICDOCADJ = 'PLANO Y ESCRITURA'"));
        t.exec(QStringLiteral(
                   "UPDATE D00FIA SET FFIACODPRD = '020', FFIACODVAR = '901', FFIASUPSEM = 1.5, FFIASUPCAT = 0, "
                   "FFIAPOLIGO = 0, FFIAPARCE = 7 WHERE FFIANUMDIA = %1")
                   .arg(dia1));
        t.exec(QStringLiteral(
                   "UPDATE D00FIP SET FFIPSECREG = 'R', FFIPCODPRD = '020', FFIPCODVAR = '901', FFIPSUPSEM = 0.25, "
                   "FFIPSUPCAT = 1234.5, FFIPPOLIGO = 0, FFIPPARCE = 8, FFIPPREDOC = 1, FFIPDOCCAS = 0 "
                   "WHERE FFIPNUMDIA = %1 AND FFIPORDEN = 1")
                   .arg(dia1));
        // Code '901' has the M00VAR row inserted above, while '...' is given none here.
        t.exec(
            QStringLiteral(
                "UPDATE D00FIP SET FFIPSECREG = 'S', FFIPCODPRD = '020', FFIPCODVAR = '...', FFIPSUPSEM = 0, FFIPPARCE = 9 "
                "WHERE FFIPNUMDIA = %1 AND FFIPORDEN = 2")
                .arg(dia1));
        t.exec(
            QStringLiteral("UPDATE D00FIP SET FFIPSECREG = 'S', FFIPPARCE = 10 WHERE FFIPNUMDIA = %1 AND FFIPORDEN = 3")
                .arg(dia1));
        t.exec(QStringLiteral("UPDATE D00FIA SET FFIAESPCAS = 'AL', FFIANUMARB = 40 WHERE FFIANUMDIA = %1").arg(dia3));
        // No order condition is needed, since incidence 3 was saved with a single proposal.
        t.exec(QStringLiteral("UPDATE D00FIP SET FFIPNUMALM = 12, FFIPNUMNOG = 0, FFIPPOLIGO = 0 WHERE FFIPNUMDIA = %1")
                   .arg(dia3));
        t.exec(QStringLiteral(
            "UPDATE D00FIG SET FFIGLINEAA = 1, FFIGNUMSOGA = 1, FFIGNUMORDA = 2, FFIGCROTALA = 'ES091234567890', "
            "FFIGTIPCROA = 'A', FFIGTRAMOA = 3, FFIGCODEXPA = 'ES0912', FFIGNUMORD = 4, "
            "FFIGCROTAL = 'ES0912345678', FFIGTIPO = 'B', FFIGTRAMO = 5, FFIGCODEXP = 'ES0913', FFIGPREDOC = 1"));
        segunda = nuevaFicha();
        // Messages from the set-up are dropped, so a test sees only those it causes.
        prompter.log.clear();
    }

    // The text goes into the SELECT as it stands, so it may be an expression, but it should yield
    // one value: fic("FFICTIPFIC") gives "01" after the set-up. It must not contain a marker such
    // as %2, which the second arg() would replace.
    QString fic(const char* columnas)
    {
        return t
            .scalar(
                QStringLiteral("SELECT %1 FROM D00FIC WHERE FFICNUMERO = %2").arg(QLatin1String(columnas)).arg(numero))
            .toString();
    }

    Incidencias::FichaEnCurso ficha;
    Incidencias::FichaEnCurso segunda;
    int numero = 0;
};
