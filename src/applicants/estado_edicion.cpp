#include "applicants/estado_edicion.h"

#include <QStringList>

namespace Solicitantes {

namespace {

QString rtrim(const QVariant& v)
{
    QString s = v.toString();
    int n = static_cast<int>(s.size());
    while (n > 0 && s.at(n - 1).isSpace()) --n;
    s.truncate(n);
    return s;
}

}  // namespace

const QList<QString>& TitulosPestanas()
{
    static const QList<QString> titulos = {
        QStringLiteral("General"),      QStringLiteral("Detalles"),
        QStringLiteral("Recintos SIG"), QStringLiteral("Explotaciones Ganaderas"),
        QStringLiteral("Crotales"),     QStringLiteral("Der"),
        QStringLiteral("Derechos RPU"),
    };
    return titulos;
}

ToolStates EstadoEdicion(Modo modo, int pestana, int filas, bool nuevo)
{
    ToolStates out;
    auto set = [&](const char* id, bool on) { out.append({QString::fromLatin1(id), on}); };

    switch (modo) {
        case Modo::Editando:
            set("ID_Deshacer", true);
            set("ID_Guardar_Nuevo", true);
            set("ID_Guardar_Cerrar", true);
            set("ID_Insertarnuevo", false);
            set("ID_Notas", false);
            set("ID_Autorizacion", false);
            break;
        case Modo::Guardado:
            if (!nuevo) set("ID_Insertarnuevo", true);
            set("ID_Notas", true);
            set("ID_Autorizacion", true);
            set("ID_Deshacer", false);
            set("ID_Guardar_Nuevo", false);
            set("ID_Guardar_Cerrar", false);
            break;
        case Modo::Navegando: {
            set("ID_Imprimir", !nuevo);
            set("ID_Insertarnuevo", true);
            set("ID_Sexo", false);
            set("ID_Tipo", false);
            set("ID_DerechosRPU", false);
            set("ID_ReOrdenarDerechos", false);
            set("ID_SIGOLEI", false);
            set("ID_Torvel", false);
            const bool conFilas = filas >= 1 && !nuevo;
            set("ID_Borrar", conFilas);
            switch (pestana) {
                case kGeneral:
                case kDetalles:
                    set("ID_Notas", conFilas);
                    set("ID_Autorizacion", conFilas);
                    set("ID_Buscar", true);
                    break;
                case kRecintos:
                    set("ID_Notas", true);
                    set("ID_Autorizacion", true);
                    set("ID_SIGOLEI", true);
                    set("ID_Buscar", true);
                    break;
                case kExplotaciones:
                    set("ID_Notas", true);
                    set("ID_Autorizacion", true);
                    set("ID_Buscar", true);
                    set("ID_Torvel", true);
                    break;
                case kCrotales:
                    set("ID_Notas", true);
                    set("ID_Autorizacion", true);
                    set("ID_Buscar", true);
                    set("ID_Sexo", true);
                    set("ID_Tipo", true);
                    break;
                case kDer:
                    set("ID_Notas", true);
                    set("ID_Imprimir", false);
                    set("ID_DerechosRPU", false);
                    set("ID_ReOrdenarDerechos", false);
                    set("ID_Autorizacion", false);
                    set("ID_Buscar", false);
                    break;
                case kDerechosRPU:
                    set("ID_DerechosRPU", true);
                    set("ID_ReOrdenarDerechos", true);
                    set("ID_Notas", true);
                    set("ID_Autorizacion", true);
                    set("ID_Buscar", true);
                    set("ID_Imprimir", false);
                    break;
                default:
                    break;
            }
            break;
        }
    }
    if (nuevo) set("ID_Insertarnuevo", false);
    return out;
}

QString NombreSolicitante(const QVariant& nombre, const QVariant& apellido1, const QVariant& apellido2)
{
    return (rtrim(nombre) + QLatin1Char(' ') + rtrim(apellido1) + QLatin1Char(' ') + rtrim(apellido2)).trimmed();
}

QString TextoCuenta(const QString& nombre, int filas, const QString& sufijo)
{
    return nombre + QStringLiteral(": ") + QString::number(filas) + sufijo;
}

QString TextoSolicitantes(int filas)
{
    return QString::number(filas) + QStringLiteral(" solicitantes");
}

bool EsNavegacion(const QString& h)
{
    static const QStringList ids = {
        QStringLiteral("ID_Primerregistro"), QStringLiteral("ID_Anterior"),      QStringLiteral("ID_Siguiente"),
        QStringLiteral("ID_Ultimo"),         QStringLiteral("ID_Fila_Anterior"), QStringLiteral("ID_Fila_Siguiente"),
        QStringLiteral("ID_Primerafila"),    QStringLiteral("ID_Filaanterior"),  QStringLiteral("ID_Siguientefila"),
        QStringLiteral("ID_Ultimafila"),
    };
    return ids.contains(h);
}

int MoverRegistro(const QString& h, int actual, int filas)
{
    if (filas <= 0 || !EsNavegacion(h)) return -1;
    if (h == QLatin1String("ID_Primerregistro") || h == QLatin1String("ID_Primerafila")) return 0;
    if (h == QLatin1String("ID_Ultimo") || h == QLatin1String("ID_Ultimafila")) return filas - 1;
    if (actual < 0 || actual >= filas) return 0;
    if (h == QLatin1String("ID_Anterior") || h == QLatin1String("ID_Fila_Anterior") ||
        h == QLatin1String("ID_Filaanterior"))
        return actual > 0 ? actual - 1 : 0;
    return actual + 1 < filas ? actual + 1 : actual;
}

}  // namespace Solicitantes
