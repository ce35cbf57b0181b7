#pragma once

#include "incidences/composicion.h"
#include "incidences/fichas.h"
#include "incidences/guardar_ficha.h"
#include "incidences/incidencias_fixture.h"
#include "incidences/lineas_ficha.h"
#include "incidences/lista_diagnostico.h"

// An applicant's diagnosed incidences, imported as the office imports them, and his sheets made by the sheet save.
class FichasBase : public Diagnosticos {
protected:
    static inline const QString kCif = QStringLiteral("12345678Z");

    // A record of the applicant on parcel p with the given criterion and crop (crop, variety).
    static FicheroDiagnostico::Registro incidencia(int parcela, int criterio, int cultivo = 7, int variedad = 3)
    {
        FicheroDiagnostico::Registro r =
            FicheroDiagnostico::registro(QStringLiteral("12345678"), QStringLiteral("Z"), parcela);
        r.insert(QStringLiteral("CD_CRITERI"), QString::number(criterio));
        r.insert(QStringLiteral("CD_CULTIVO"), QString::number(cultivo));
        r.insert(QStringLiteral("CD_VARIEDA"), QString::number(variedad));
        return r;
    }
    // A general incidence (no polygon, parcel or enclosure) told apart by its form number.
    static FicheroDiagnostico::Registro general(int impreso, int criterio)
    {
        FicheroDiagnostico::Registro r = incidencia(0, criterio);
        r.insert(QStringLiteral("CD_NUMPAC"), QString::number(impreso));
        for (const char* c : {"CD_POLIGON", "CD_PARCELA", "CD_RECINTO", "NU_IDPARC"}) r.remove(QLatin1String(c));
        return r;
    }
    void importaValidacion(const QList<FicheroDiagnostico::Registro>& registros, int numVal)
    {
        importa(fichero(QStringLiteral("diag%1.dbf").arg(numVal), registros), numVal);
        prompter.log.clear();
    }

    // The incidence of the parcel as the diagnostic list gives it.
    Incidencias::IncidenciaMarcada marcada(int parcela)
    {
        Incidencias::IncidenciaMarcada m;
        SqliteStatement st = t.db().prepare(QStringLiteral(
            "SELECT FINCPRIVAL, fIncNumDia, CD_CRITERI, FINCVALDES, FINCULTVAL FROM D00INC WHERE CD_PARCELA = ?"));
        EXPECT_FALSE(st.bind(1, parcela));
        EXPECT_EQ(st.step(), 100);
        m.cifNif = kCif;
        m.numVal = st.column(0).toLongLong();
        m.numDia = st.column(1).toLongLong();
        m.codigo = st.column(2).toLongLong();
        m.tratada = Incidencias::Solucionada(st.column(3), st.column(4));
        return m;
    }

    // A new sheet of the applicant saved from the tab "Detalles".
    Incidencias::FichaEnCurso nuevaFicha(const QString& alegaciones = {}, const QString& cifNif = kCif)
    {
        Incidencias::FichaEnCurso f;
        f.cifNif = cifNif;
        f.nuevo = true;
        bool hay = false;
        EXPECT_FALSE(Incidencias::DatosNuevaFicha(datos, cifNif, {QStringLiteral("03"), QStringLiteral("09")}, hay,
                                                  f.provinciaNueva, f.validacionNueva));
        EXPECT_EQ(Incidencias::GuardaDetalles(datos, prompter, f, alegaciones, QString()),
                  Incidencias::ResultadoGuardar::Guardado);
        f.nuevo = false;
        return f;
    }

    // The composition of an incidence on a sheet whose grids hold nothing.
    Incidencias::Composicion compone(const Incidencias::IncidenciaMarcada& m, int numFic)
    {
        return Incidencias::SolucionarIncidencia(datos, prompter, m, numFic,
                                                 [](Incidencias::RejillaFicha) { return -1; });
    }

    // The other-data incidence 9001, whose value TX_CVD_3 the line's first value takes.
    void incidenciaOtrosDatos()
    {
        t.exec(QStringLiteral("INSERT INTO M00VAL (Id, FVALNUMINC, FVALINCDES) VALUES (9001, 9001, 'O')"));
        t.exec(QStringLiteral(
            "INSERT INTO M00INC (Id, FINCCODIGO, FINCCAMDBF, FINCCAMMDB) VALUES (9001, 9001, 'TX_CVD_3', 'Valor1')"));
    }

    // The incidence's line composed on the sheet, on the tab expected, and saved as the sheet window saves it.
    void guardaLinea(Incidencias::FichaEnCurso& f, const Incidencias::IncidenciaMarcada& m,
                     Incidencias::RejillaFicha rejilla, int pestana)
    {
        const Incidencias::Composicion c = compone(m, f.numero);
        ASSERT_EQ(c.pestana, pestana);
        f.nuevo = true;
        ASSERT_EQ(Incidencias::GuardaLinea(datos, prompter, f, rejilla, c.linea),
                  Incidencias::ResultadoGuardar::Guardado);
    }
};
