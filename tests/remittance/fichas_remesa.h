#pragma once

#include <QTemporaryDir>

#include "incidences/composicion.h"
#include "incidences/diagnostico.h"
#include "incidences/fichas.h"
#include "incidences/guardar_ficha.h"
#include "incidences/imprimir_ficha.h"
#include "incidences/importar_diagnostico.h"
#include "incidences/incidencias_fixture.h"
#include "remittance/oficina_remesa.h"
#include "remittance/proceso_remesar_incidencias.h"
#include "support/fichero_diagnostico.h"

// The remittance office with incidence sheets made as the office makes them: the agency's diagnostics imported as
// validation 1, a sheet per applicant answering one "other data" incidence (criterion 1964, a PAC sheet; 4001, an
// IC sheet) saved by the sheet window's saves and closed by its final print. The office's last remittance of sheets
// is 6; the sheets are of province 03 (file numbers starting with 1).
class OficinaFichas : public OficinaRemesa {
public:
    QTemporaryDir carpetaDiagnosticos;
    QTemporaryDir carpetaImpresion;

    OficinaFichas() { contadorFichas(6); }

    void contadorFichas(int n)
    {
        Error e;
        ASSERT_TRUE(datos.LeerFila(QStringLiteral("M00ENT"), QStringLiteral("1 = 1"), {}, e));
        datos.Campo(QStringLiteral("M00ENT"), QStringLiteral("FENTREMINC"), n);
        ASSERT_FALSE(datos.Actualizar(QStringLiteral("M00ENT"), true));
    }

    // One incidence of the applicant on parcel p with that criterion.
    static FicheroDiagnostico::Registro incidencia(const QString& cif, int parcela, int criterio,
                                                   const QString& expediente = QStringLiteral("100001"))
    {
        FicheroDiagnostico::Registro r = FicheroDiagnostico::registro(cif.left(8), cif.right(1), parcela);
        r.insert(QStringLiteral("CD_CRITERI"), QString::number(criterio));
        r.insert(QStringLiteral("NU_EXPTE"), expediente);
        r.insert(QStringLiteral("TX_CVD_1"), QStringLiteral("VALOR"));
        return r;
    }

    // The diagnostics imported as the office imports them.
    void importaDiagnostico(const QList<FicheroDiagnostico::Registro>& registros, int numVal = 1)
    {
        const QString ruta = FicheroDiagnostico::escribe(
            QDir(carpetaDiagnosticos.path()).filePath(QStringLiteral("diag%1.dbf").arg(numVal)), registros);
        bool troceado = false, existe = false;
        prompter.answers = {Answer::Ok};
        ASSERT_TRUE(Incidencias::NumValCorrecto(datos, prompter, ruta, numVal, troceado, existe));
        prompter.answers.clear();
        ProgresoGuion progreso;
        ASSERT_EQ(Incidencias::ImportarDiagnostico(datos, prompter, progreso, ruta, numVal, troceado, existe).estado,
                  Incidencias::ResultadoImportacion::Estado::Importado);
        prompter.log.clear();
    }

    // A new sheet of the applicant answering his incidence on parcel p on the "other data" tab, closed by the
    // final print (state 2 and its code); its number.
    int ficha(const QString& cif, int parcela, const QString& nombre)
    {
        const int numero = fichaAbierta(cif, parcela);
        QString dc;
        EXPECT_EQ(Incidencias::CierraFicha(datos, prompter, cif, numero, nombre, carpetaImpresion.path(), dc),
                  Incidencias::ResultadoCierreFicha::Cerrada)
            << prompter.texts().join(QLatin1Char('|')).toStdString();
        prompter.log.clear();
        return numero;
    }
    // The same sheet as the sheet window saves it, open; its number.
    int fichaAbierta(const QString& cif, int parcela)
    {
        Incidencias::FichaEnCurso f;
        f.cifNif = cif;
        f.nuevo = true;
        bool hay = false;
        EXPECT_FALSE(Incidencias::DatosNuevaFicha(datos, cif, {QStringLiteral("03"), QStringLiteral("09")}, hay,
                                                  f.provinciaNueva, f.validacionNueva));
        EXPECT_EQ(Incidencias::GuardaDetalles(datos, prompter, f, QStringLiteral("ALEGO"), QString()),
                  Incidencias::ResultadoGuardar::Guardado);
        f.nuevo = false;
        const auto inc = [&](const char* campo) {
            return t
                .scalar(QStringLiteral("SELECT %1 FROM D00INC WHERE fIncCifNif = ? AND CD_PARCELA = ?")
                            .arg(QLatin1String(campo)),
                        {cif, parcela})
                .toLongLong();
        };
        Incidencias::IncidenciaMarcada marcada;
        marcada.cifNif = cif;
        marcada.numVal = inc("FINCPRIVAL");
        marcada.numDia = inc("fIncNumDia");
        marcada.codigo = inc("CD_CRITERI");
        const Incidencias::Composicion c = Incidencias::SolucionarIncidencia(
            datos, prompter, marcada, f.numero, [](Incidencias::RejillaFicha) { return -1; });
        EXPECT_EQ(c.pestana, 5);
        f.nuevo = true;
        EXPECT_EQ(Incidencias::GuardaLinea(datos, prompter, f, Incidencias::RejillaFicha::Otros, c.linea),
                  Incidencias::ResultadoGuardar::Guardado);
        return f.numero;
    }

    static RemesarIncidencias::FichaRemesa sel(const QString& cif, const QString& nombre, int numero = 1)
    {
        return {cif, nombre, numero};
    }

    RemesarIncidencias::ResultadoRemesaFichas remesaFichas(const QList<RemesarIncidencias::FichaRemesa>& seleccion,
                                                           bool telematica = false)
    {
        Remesar::ServiciosRemesa s = servicios();
        return RemesarIncidencias::ProcesoRemesarFichas(s, seleccion, {telematica, destino.path(), false});
    }

    static QString ficheroFichas(int n = 7)
    {
        return RemesarIncidencias::NombreFicheroRemesaFichas(kEntidad, n, QStringLiteral("03"));
    }
    QString trabajoFichas(int n = 7) const
    {
        return QDir(carpetaDatos.path()).filePath(QStringLiteral("RemesasPac/RemesaInc%1/").arg(n) + ficheroFichas(n));
    }
    QVariant fic(const QString& cif, const char* campo, int numero = 1)
    {
        return t.scalar(
            QStringLiteral("SELECT %1 FROM D00FIC WHERE FFICCIFNIF = ? AND FFICNUMERO = ?").arg(QLatin1String(campo)),
            {cif, numero});
    }
};
