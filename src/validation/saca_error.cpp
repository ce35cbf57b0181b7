#include "validation/saca_error.h"

#include "shell/db/cclasedatosado.h"
#include "shell/text/value_readers.h"

namespace ResumenSuperficies {

namespace {

// Running number of the findings; never reset while the program runs.
qint32 gNumeroError = 0;

enum class Familia { A, B, C, D, E, F, G, H, I, J, K, Otra };

Familia familiaDe(long codigo)
{
    switch (codigo) {
    case 101:
    case 102:
    case 105:
    case 113:
    case 130:
    case 801:
    case 7901: return Familia::A;
    case 264:
    case 265:
    case 3264: return Familia::B;
    case 106:
    case 107:
    case 108:
    case 109:
    case 110:
    case 111:
    case 112:
    case 114:
    case 127:
    case 128:
    case 129:
    case 131:
    case 317:
    case 405:
    case 847:
    case 962:
    case 963:
    case 964:
    case 1060: return Familia::C;
    case 202: return Familia::D;
    case 203: return Familia::E;
    case 204:
    case 206:
    case 208:
    case 214:
    case 226:
    case 227:
    case 310:
    case 315:
    case 810:
    case 815:
    case 816:
    case 967:
    case 968:
    case 3100:
    case 3102: return Familia::F;
    case 811:
    case 812:
    case 818:
    case 819: return Familia::G;
    case 9600: return Familia::H;
    case 57:
    case 115: return Familia::I;
    case 72000: return Familia::J;
    case 73000: return Familia::K;
    default: return Familia::Otra;
    }
}

QString numeroLlano(double n) { return QString::number(static_cast<qint64>(n)); }
QString numeroRelleno(double n, int ancho)
{
    return QStringLiteral("%1").arg(static_cast<qint64>(n), ancho, 10, QLatin1Char('0'));
}

// A row of the finding with what every row carries.
FilaError filaBase(Ejecucion& run, const Hallazgo& h, int orden)
{
    return FilaHallazgo(run.cifNif, run.solicitud, h.codigo, h.subcodigo, gNumeroError++, orden, QStringLiteral("S"));
}

void ubicacion(FilaError& f, const QString& prv, const QString& mun, double pol, double par, qint64 rec)
{
    f.provincia = prv;
    f.municipio = mun;
    f.poligono = pol;
    f.parcela = par;
    f.recinto = rec;
}

Error escribe(Ejecucion& run, const Hallazgo& h)
{
    Error e;
    if (h.codigo == 31 && Values::asFlag(run.datos.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1MODIFI"), e)))
        return {};
    if (e) return e;

    QString texto;
    if ((e = run.hallazgos.textoCatalogo(h.codigo, h.subcodigo, texto))) return e;

    const Familia familia = familiaDe(h.codigo);
    FilaError f = filaBase(run, h, 0);
    switch (familia) {
    case Familia::A:
        f.impreso = static_cast<int>(h.n1);
        f.parcelaAgricola = static_cast<int>(h.n2);
        break;
    case Familia::C:
        f.impreso = h.k2;
        f.parcelaAgricola = h.k1;
        ubicacion(f, numeroLlano(h.n1), numeroLlano(h.n2), h.n3, h.n4, h.n5);
        break;
    case Familia::D: ubicacion(f, numeroLlano(h.n1), numeroLlano(h.n2), h.n3, 0, 0); break;
    case Familia::E: ubicacion(f, numeroLlano(h.n1), numeroLlano(h.n2), h.n3, h.n4, 0); break;
    case Familia::F: ubicacion(f, numeroRelleno(h.n1, 2), numeroRelleno(h.n2, 3), h.n3, h.n4, h.n5); break;
    case Familia::G:
        ubicacion(f, numeroLlano(h.n1), numeroLlano(h.n2), h.n3, h.n4, h.n5);
        texto = texto.trimmed() + QStringLiteral(" (") + h.texto + QLatin1Char(')');
        break;
    case Familia::H:
        ubicacion(f, numeroLlano(h.n1), numeroLlano(h.n2), h.n3, h.n4, h.n5);
        texto = texto.trimmed() + QStringLiteral(" (Densidad: ") + h.texto + QStringLiteral(" árboles/ha)");
        break;
    case Familia::I:
        f.impreso = h.k2;
        f.parcelaAgricola = h.k1;
        break;
    case Familia::J: {
        const QString t2 = h.texto2 == QLatin1String("A") ? QStringLiteral("S13") : h.texto2;
        texto.replace(QStringLiteral("{0}"), h.texto)
            .replace(QStringLiteral("{1}"), t2)
            .replace(QStringLiteral("{2}"), h.texto3);
        break;
    }
    case Familia::K: texto.replace(QStringLiteral("{0}"), h.texto2).replace(QStringLiteral("{1}"), h.texto3); break;
    case Familia::B:
    case Familia::Otra: break;
    }
    f.texto = texto;
    QList<FilaError> filas{f};
    if (familia == Familia::B) {
        FilaError continuacion = filaBase(run, h, 1);
        ubicacion(continuacion, numeroLlano(h.n1), numeroLlano(h.n2), h.n3, h.n4, h.n5);
        continuacion.texto = h.texto;
        filas.append(continuacion);
    }
    run.hallazgos.anade(std::move(filas));
    return {};
}

}  // namespace

void SacaError(Ejecucion& run, const Hallazgo& h)
{
    if (Error e = escribe(run, h)) run.informa(e, QStringLiteral("SacaError"));
}

bool BuscarEnTablaErroresPAG(int impreso, int parcela, const QString& codigo, const TablaErroresPAG& lista)
{
    if (lista.isEmpty() || lista.first().codigo.isEmpty()) return false;
    for (const ErrorPAG& e : lista)
        if (e.impreso == impreso && e.parcela == parcela && e.codigo == codigo) return true;
    return false;
}

void InsertarEnTablaErroresPAG(int impreso, int parcela, const QString& codigo, TablaErroresPAG& lista)
{
    if (!lista.isEmpty() && lista.first().codigo.isEmpty())
        lista.first() = {impreso, parcela, codigo};
    else
        lista.append({impreso, parcela, codigo});
}

bool SacaErrorParcela(Ejecucion& run, long codigo, int impreso, int parcela)
{
    const QString texto = QString::number(codigo);
    if (BuscarEnTablaErroresPAG(impreso, parcela, texto, run.erroresPAG)) return false;
    Hallazgo h;
    h.codigo = codigo;
    h.n1 = impreso;
    h.n2 = parcela;
    SacaError(run, h);
    InsertarEnTablaErroresPAG(impreso, parcela, texto, run.erroresPAG);
    return true;
}

}  // namespace ResumenSuperficies
