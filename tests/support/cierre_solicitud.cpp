#include "support/cierre_solicitud.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "remittance/calcula_dc.h"
#include "remittance/remesar.h"
#include "remittance/verificacion.h"
#include "shell/db/cclasedatosado.h"
#include "shell/session/funciones_globales.h"
#include "shell/text/interaction.h"
#include "shell/text/product.h"
#include "shell/text/text_file.h"

long CierraSolicitud(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                     const QString& carpeta, bool modificacion)
{
    const QString nombre = QStringLiteral("REM9999.TXT");
    const QString ruta = QDir(carpeta).filePath(nombre);
    if (TextFile::writeLines(ruta, {})) {
        ADD_FAILURE() << "no working file " << ruta.toStdString();
        return -1;
    }
    NullProgress barra;
    Remesar::BarraProgreso progreso{barra, 0, 100};
    const auto falla = [&](const char* paso) {
        ADD_FAILURE() << cifNif.toStdString() << " " << solicitud << ": " << paso;
        QFile::remove(ruta);
        return -1L;
    };
    if (!Remesar::Exportar(datos, prompter, cifNif, solicitud, ruta, progreso, modificacion)) return falla("Exportar");
    const long codigo = Funciones::CalculaDC(cifNif, carpeta, nombre);
    if (codigo < 0) return falla("CalculaDC");
    QList<Remesar::IncidenciaRemesa> incidencias;
    if (!Remesar::VerificacionPOSTERIOR(datos, prompter, cifNif, solicitud, ruta, incidencias, false, carpeta, nombre)) {
        for (const auto& i : incidencias) ADD_FAILURE() << i.texto.toStdString();
        return falla("VerificacionPOSTERIOR");
    }
    QFile::remove(ruta);
    const Error e = datos.EnTransaccion([&]() -> Error {
        Error leido;
        const QVariantList clave{cifNif, solicitud};
        if (!datos.LeerFila(QStringLiteral("D00DE1"), QStringLiteral("FDE1CIFNIF = ? AND FDE1CODSOL = ?"), clave, leido))
            return leido ? leido : Error::make(ErrorNumber::RowGone, QStringLiteral("D00DE1"));
        datos.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1FECIMP"), datos.hoy().toString(Qt::ISODate));
        if (Error a = datos.Actualizar(QStringLiteral("D00DE1"), false)) return a;
        if (!datos.LeerFila(QStringLiteral("D00DE2"), QStringLiteral("FDE2CIFNIF = ? AND FDE2CODSOL = ?"), clave, leido))
            return leido ? leido : Error::make(ErrorNumber::RowGone, QStringLiteral("D00DE2"));
        const auto pon = [&](const char* campo, const QVariant& v) { datos.Campo(QStringLiteral("D00DE2"), QLatin1String(campo), v); };
        pon("FDE2DC", qlonglong(codigo));
        pon("FDE2ESTPAC", 2);
        pon("FDE2FECVER", Funciones::sFechaVersion);
        pon("FDE2NUMVER", Product::versionNumber());
        pon("FDE2VERIMP", Product::versionNumber());
        pon("FDE2DCIMP", qlonglong(codigo));
        return datos.Actualizar(QStringLiteral("D00DE2"), false);
    });
    if (e) {
        ADD_FAILURE() << e.description.toStdString();
        return -1;
    }
    return codigo;
}
