#include "import/importar_fichas.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include "import/importar_base_datos.h"
#include "import/lectores_fichas.h"
#include "import/registros_importacion.h"
#include "remittance/remesar_incidencias.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/db/sqlite.h"
#include "shell/session/funciones_sesion.h"
#include "shell/text/cp1252.h"
#include "shell/text/funciones_sql.h"
#include "shell/text/import_file.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"
#include "shell/text/system_errors.h"
#include "shell/text/text_file.h"

namespace Importar {

namespace {

const QString kProcFichas = QStringLiteral("ImportarRemesaIncidencias");

// The sheets passed over because the database already held them, one CIF/NIF a line.
QString mensajeFichasRepetidas(const QStringList& cifNifs)
{
    return QStringLiteral("Estas fichas ya estaban en la base de datos y no se han importado de nuevo:\r\n") +
           cifNifs.join(QStringLiteral("\r\n"));
}

// A sheet's block as the check of the file found it.
struct BloqueFicha {
    qint64 ultimo = 0;             // where its last record line starts: the empty lines after it are not read again
    std::optional<qint64> codigo;  // the control code its FIC line carries, when it holds a number
    bool codigoDistinto = false;   // closed: its code is not the one its data give, and nothing of it is written
};

// The number of a code's characters; nothing when they are not digits.
std::optional<qint64> numeroCodigo(const QString& caracteres)
{
    bool numero = false;
    const qint64 v = caracteres.trimmed().toLongLong(&numero);
    return numero ? std::optional<qint64>(v) : std::nullopt;
}

// The local applicant's name: surnames and name, each trimmed, joined by a blank; nothing when he is not there.
std::optional<QString> nombreLocal(cClaseDatosADO& datos, const QString& cifNif, Error& e)
{
    const RowList r = datos.LeerLista(
        QStringLiteral("SELECT FSOLAPELL1, FSOLAPELL2, FSOLNOMBRE FROM D00SOL WHERE FSOLCIFNIF = ?"), {cifNif}, e);
    if (e || r.isEmpty()) return std::nullopt;
    return (r.value(0, 0).toString().trimmed() + QLatin1Char(' ') + r.value(0, 1).toString().trimmed() +
            QLatin1Char(' ') + r.value(0, 2).toString().trimmed())
        .trimmed();
}

// A record of a sheet's block as the pre-load reads it: its characters through the description of its type.
LineaRemesa registroFicha(const QString& linea)
{
    LineaRemesa l;
    l.tipo = linea.left(3).toUpper();
    l.linea = linea;
    l.layout = DescripcionLecturaFicha(l.tipo);
    return l;
}

class PrecargaFichas {
public:
    PrecargaFichas(cClaseDatosADO& datos, Prompter& prompter, const QString& nombreFichero)
        : datos_(datos), prompter_(prompter), fichero_(nombreFichero)
    {
    }

    // The sheet's row from its FIC record; nothing (the user asked) when its applicant is unknown.
    Error fic(const LineaRemesa& l, std::optional<FichaRemesa>& fila, bool& sigue)
    {
        const QString cif = l.linea.mid(65, 10).trimmed();
        Error e;
        const std::optional<QString> nombre = nombreLocal(datos_, cif, e);
        if (e) return e;
        if (!nombre) {
            sigue = pregunta(QStringLiteral("Solicitante (") + cif + QStringLiteral(") no encontrado"), Icon::Warning);
            return {};
        }
        FichaRemesa f;
        f.cifNif = cif;
        f.solicitante = *nombre;
        f.numero = l.bruto("fFicNumero").trimmed().toInt();
        f.codigoEntidad = l.bruto("EntidadBloque").left(9);
        if ((e = provincia(l.bruto("fFicProFic"), f.provincia))) return e;
        f.tipFic = l.bruto("fFicTipFic") == QLatin1String("01") ? QStringLiteral("PAC") : QStringLiteral("IC");
        fila = f;
        return {};
    }

    // The diagnostic check of a line with the pre-load's further conditions: the reason it fails, empty when it
    // passes.
    Error linea(const LineaRemesa& l, QString& motivo)
    {
        motivo.clear();
        DiagnosticoRegistro d;
        if (Error e = CompruebaDiagnostico(datos_, diagnosticos_, l, d)) return e;
        const QString numeros = QStringLiteral("del diagnóstico nº ") + QString::number(d.incidencia) +
                                QStringLiteral(" de la validación nº ") + QString::number(d.validacion) +
                                QStringLiteral(" que aparece en el fichero ") + fichero_;
        if (!d.existe) {
            motivo = QStringLiteral("El diagnóstico nº ") + QString::number(d.incidencia) +
                     QStringLiteral(" de la validación nº ") + QString::number(d.validacion) +
                     QStringLiteral(" que aparece en el fichero ") + fichero_ + QStringLiteral(" no existe");
        } else if (d.criterio != d.criterioGuardado) {
            motivo = QStringLiteral("El criterio (") + QString::number(d.criterio) + QStringLiteral(") ") + numeros +
                     QStringLiteral(" no coincide con el criterio almacenado en la base de datos de diagnósticos (") +
                     QString::number(d.criterioGuardado) + QLatin1Char(')');
        } else {
            Error e;
            if (!configurado(d.criterio, e)) {
                if (e) return e;
                motivo = QStringLiteral("El criterio ") + QString::number(d.criterio) +
                         QStringLiteral(" que aparece en el fichero ") + fichero_ +
                         QStringLiteral(" no está configurado");
            }
        }
        return {};
    }

    bool pregunta(const QString& texto, Icon icono)
    {
        return prompter_.ask(texto, Buttons::OkCancel, Answer::Ok, icono) == Answer::Ok;
    }

private:
    Error provincia(const QString& codigo, QString& nombre)
    {
        Error e;
        if (!provinciasLeidas_) provincias_ = NombresProvincia(datos_, e);
        provinciasLeidas_ = !e;
        nombre = provincias_.value(codigo);
        return e;
    }
    // M00INC has a row of the criterion.
    bool configurado(qint64 criterio, Error& e)
    {
        if (const auto it = configurados_.constFind(criterio); it != configurados_.constEnd()) return *it;
        const bool hay =
            !datos_.LeerLista(QStringLiteral("SELECT 1 FROM M00INC WHERE FINCCODIGO = ? LIMIT 1"), {criterio}, e)
                 .isEmpty();
        if (!e) configurados_.insert(criterio, hay);
        return hay;
    }

    cClaseDatosADO& datos_;
    Prompter& prompter_;
    QString fichero_;
    DiagnosticosFicha diagnosticos_;
    QHash<QString, QString> provincias_;
    bool provinciasLeidas_ = false;
    QHash<qint64, bool> configurados_;
};

class ImportacionFichas {
public:
    ImportacionFichas(cClaseDatosADO& datos, Prompter& prompter, ProgressSink& barra, const QString& ruta,
                      EstadoImportadas estado)
        : datos_(datos), prompter_(prompter), barra_(barra), ruta_(ruta), estado_(estado)
    {
    }
    const BloquesOmitidos& omitidos() const { return omitidos_; }

    // Every line of the chosen blocks read against its description; false when the file is refused (told).
    bool compruebaFichero(const QList<FichaRemesa>& seleccion)
    {
        TextFile::Reader lector;
        if (Error e = lector.open(ruta_)) return falla(e);
        QSet<qint64> vistos;
        QString linea;
        for (const FichaRemesa& f : seleccion) {
            if (vistos.contains(f.posicion)) continue;
            vistos.insert(f.posicion);
            if (!AbreBloque(lector, f.posicion, f.cifNifBloque, linea)) return falla(FicheroCambiado(ruta_));
            if (const QString m = FalloCabeceraBloque(linea); !m.isEmpty()) return rechaza(f.linea, m);
            BloqueFicha b;
            b.ultimo = f.posicion;
            bool desconocido = false, conFic = false;
            for (int hechas = 0;;) {
                const TextFile::Reader::Status s = lector.next(linea, ImportFile::kMaxLineLength);
                const int numero = f.linea + lector.lineNumber() - 1;
                if (s == TextFile::Reader::Status::Failed) return falla(lector.error());
                if (s == TextFile::Reader::Status::TooLong)
                    return rechaza(
                        numero, QStringLiteral("la línea tiene más de %1 caracteres").arg(ImportFile::kMaxLineLength));
                if (s == TextFile::Reader::Status::End || EsCabeceraBloque(linea)) break;
                if (linea.isEmpty()) continue;
                LineaRemesa l;
                QString motivo;
                if (!LeeRegistroFicha(RegistroLeido(linea, hechas++ == 0), numero, l, motivo))
                    return rechaza(numero, motivo);
                b.ultimo = lector.lineOffset();
                desconocido = desconocido || !l.layout;
                if (l.tipo == QLatin1String("FIC") && !conFic) {
                    conFic = true;
                    b.codigo = numeroCodigo(l.bruto("CodigoControl"));
                }
            }
            // A closed sheet carries the code its data give where its block lies in the file; a record the import
            // passes over would leave it other than the data the code was computed over.
            if (estado_ == EstadoImportadas::Cerradas && conFic) {
                const long calculado =
                    CodigoBloqueLeido(lector, f.posicion, b.ultimo, RemesarIncidencias::ColumnasDCFicha);
                b.codigoDistinto = desconocido || calculado < 0 || b.codigo != calculado;
            }
            bloques_.insert(f.posicion, b);
        }
        return true;
    }

    // False when a failure of the drive or of an applicant's lock stopped it (told): the sheets after it are left.
    bool importa(const QList<FichaRemesa>& seleccion)
    {
        barra_.setRange(0, int(seleccion.size()));
        barra_.setValue(0);
        QSet<qint64> hechos;
        int paso = 0;
        for (const FichaRemesa& f : seleccion) {
            if (!hechos.contains(f.posicion)) {
                hechos.insert(f.posicion);
                if (bloques_.value(f.posicion).codigoDistinto)
                    omitidos_.codigoDistinto << f.cifNif;
                else if (!importaFicha(f))
                    return false;
            }
            barra_.setValue(++paso);
        }
        return true;
    }
    int elegidas() const { return int(bloques_.size()); }
    int importadas() const { return importadas_; }

private:
    bool falla(Error e)
    {
        prompter_.reportError(e.at(kVentanaFichas, kProcFichas));
        return false;
    }
    bool rechaza(int linea, const QString& motivo)
    {
        prompter_.message(ImportFile::lineMessage(linea, motivo), Icon::Critical);
        return false;
    }

    // False when the run stops there: a failure of the drive (or of the lock) that every sheet after it would meet.
    bool importaFicha(const FichaRemesa& f)
    {
        Error e;
        const std::optional<QString> nombre = nombreLocal(datos_, f.cifNif, e);
        if (e) {
            falla(e);
            return !Sqlite::isDriveFailure(e);
        }
        // An applicant this database lacks is passed over.
        if (!nombre) return true;
        // Settled before the sheet's transaction: nobody waits on the database while the user answers.
        std::optional<BloqueoSolicitante> bloqueo =
            BloqueaParaImportar(datos_, prompter_, f.cifNif, Funciones::ValorSQL(*nombre), e);
        if (!bloqueo) {
            if (e) falla(e);
            return !Sqlite::isDriveFailure(e);
        }
        const QString titulo = f.cifNif + QLatin1Char(' ') + *nombre;
        barra_.setText(titulo + QStringLiteral("   Copiando fichero ..."));
        QString procedimiento = kProcFichas;
        bool repetida = false;
        e = datos_.EnTransaccion([&] { return leeFicha(f, procedimiento, repetida); });
        // Rolled back by now: the error is told with nothing held.
        if (e) prompter_.reportError(e.at(kVentanaFichas, procedimiento));
        if (repetida) omitidos_.yaImportados << f.cifNif;
        if (!e && !repetida) ++importadas_;
        barra_.setText(titulo + QStringLiteral("   Importando (100%)"));
        return !Sqlite::isDriveFailure(e);
    }

    Error leeFicha(const FichaRemesa& f, QString& procedimiento, bool& repetida)
    {
        // Asked inside the transaction that would write it: a sheet repeated in the file, or imported by an earlier
        // run that was interrupted, creates nothing the second time. Its code is what tells it, unless that is the
        // writer's placeholder of zeros.
        const BloqueFicha bloque = bloques_.value(f.posicion);
        const std::optional<qint64> codigo = bloque.codigo;
        Error e;
        if (codigo && *codigo != 0) {
            repetida = !datos_
                            .LeerLista(QStringLiteral("SELECT 1 FROM D00FIC WHERE FFICCIFNIF = ? AND FFICDC <> '' AND "
                                                      "CAST(FFICDC AS INTEGER) = ? LIMIT 1"),
                                       {f.cifNif, *codigo}, e)
                            .isEmpty();
            if (e || repetida) return e;
        }
        EstadoFicha ficha(datos_);
        ficha.estado = estado_;
        ficha.cifNif = f.cifNif;
        // Taken inside the transaction that writes the sheet: another workstation cannot take it meanwhile.
        datos_.ParamQuery(QStringLiteral("[CIFNIF]"), f.cifNif);
        const RowList ultima = datos_.EjecutaQuery(QStringLiteral("[Ultima ficha]"), e);
        if (e) return e;
        ficha.numero = (ultima.isEmpty() ? 0 : ultima.value(0, 0).toInt()) + 1;

        TextFile::Reader lector;
        QString linea;
        if ((e = lector.open(ruta_))) return e;
        if (!AbreBloque(lector, f.posicion, f.cifNifBloque, linea)) return FicheroCambiado(ruta_);
        for (int hechas = 0;;) {
            const TextFile::Reader::Status s = lector.next(linea, ImportFile::kMaxLineLength);
            if (s == TextFile::Reader::Status::Failed) return lector.error();
            if (s != TextFile::Reader::Status::Line || EsCabeceraBloque(linea) || lector.lineOffset() > bloque.ultimo)
                break;
            if (linea.isEmpty()) continue;
            LineaRemesa l;
            QString motivo;
            const int numero = f.linea + lector.lineNumber() - 1;
            if (!LeeRegistroFicha(RegistroLeido(linea, hechas++ == 0), numero, l, motivo))
                return Error::make(ErrorNumber::InvalidCall, ImportFile::lineMessage(numero, motivo));
            procedimiento = QStringLiteral("Importa") + l.tipo;
            if (l.tipo == QLatin1String("FIC")) {
                if ((e = ImportaFIC(ficha, l))) return e;
            } else if (EsLineaFicha(l.tipo)) {
                DiagnosticoRegistro d;
                if ((e = CompruebaDiagnostico(datos_, diagnosticos_, l, d))) return e;
                // A line that answers no incidence of the diagnostics is passed over.
                if (d.aceptado()) {
                    if (l.tipo == QLatin1String("USO"))
                        e = ImportaUSO(ficha, l, d);
                    else if (l.tipo == QLatin1String("GAN"))
                        e = ImportaGAN(ficha, l, d);
                    else
                        e = ImportaOIN(ficha, l, d);
                    if (e) return e;
                }
            }
            procedimiento = kProcFichas;
        }
        return {};
    }

    cClaseDatosADO& datos_;
    Prompter& prompter_;
    ProgressSink& barra_;
    QString ruta_;
    EstadoImportadas estado_;
    DiagnosticosFicha diagnosticos_;
    QHash<qint64, BloqueFicha> bloques_;  // by the offset of the "*" line
    BloquesOmitidos omitidos_;
    int importadas_ = 0;
};

}  // namespace

std::optional<QList<FichaRemesa>> PreCargarRemesaIncidencias(cClaseDatosADO& datos, Prompter& prompter,
                                                             ProgressSink* barra, const QString& ruta)
{
    auto falla = [&](Error e) -> std::optional<QList<FichaRemesa>> {
        prompter.reportError(e.at(kVentanaFichas, QStringLiteral("PreCargarRemesa")));
        return std::nullopt;
    };
    TextFile::Reader lector;
    if (Error e; !AbreFicheroPrecarga(lector, prompter, ruta, e)) {
        if (e) return falla(e);
        return std::nullopt;
    }
    // First the sheets are counted, for the bar.
    int fichas = 0;
    QString linea;
    for (;;) {
        const TextFile::Reader::Status s = lector.next(linea, ImportFile::kMaxLineLength);
        if (s == TextFile::Reader::Status::Failed) return falla(lector.error());
        if (s == TextFile::Reader::Status::End) break;
        if (s == TextFile::Reader::Status::Line && EsCabeceraBloque(linea)) ++fichas;
    }
    QList<FichaRemesa> filas;
    if (fichas == 0) return filas;
    if (barra) {
        barra->setRange(0, fichas);
        barra->setValue(0);
        barra->setText(QStringLiteral("Comprobando datos..."));
    }
    if (!lector.seek(0)) return falla(FicheroCambiado(ruta));
    PrecargaFichas precarga(datos, prompter, QFileInfo(ruta).fileName());

    bool enBloque = false, fuera = false, conFic = false;
    int hechas = 0;
    std::optional<FichaRemesa> fila;
    FichaRemesa bloque;
    // Ends the sheet read so far; false when the user ends the reading.
    auto cierra = [&] {
        if (!enBloque) return true;
        bool sigue = true;
        if (!fuera && !conFic)
            sigue = precarga.pregunta(QStringLiteral("El formato de registro del fichero ") +
                                          QFileInfo(ruta).fileName() + QStringLiteral(" es incorrecto"),
                                      Icon::Information);
        else if (!fuera && fila)
            filas.append(*fila);
        if (barra) barra->setValue(++hechas);
        return sigue;
    };
    for (;;) {
        const TextFile::Reader::Status s = lector.next(linea, ImportFile::kMaxLineLength);
        if (s == TextFile::Reader::Status::Failed) return falla(lector.error());
        if (s == TextFile::Reader::Status::End) break;
        if (s == TextFile::Reader::Status::TooLong) continue;
        if (EsCabeceraBloque(linea)) {
            if (!cierra()) return filas;
            enBloque = true;
            fuera = conFic = false;
            fila.reset();
            bloque = {};
            bloque.posicion = lector.lineOffset();
            bloque.linea = lector.lineNumber();
            bloque.cifNifBloque = CifNifBloque(linea);
            continue;
        }
        if (!enBloque || fuera || linea.isEmpty()) continue;
        const LineaRemesa l = registroFicha(Cp1252::toUpper(linea));
        bool sigue = true;
        if (l.tipo == QLatin1String("FIC")) {
            conFic = true;
            if (Error e = precarga.fic(l, fila, sigue)) return falla(e);
            if (fila) {
                fila->posicion = bloque.posicion;
                fila->linea = bloque.linea;
                fila->cifNifBloque = bloque.cifNifBloque;
            } else {
                fuera = true;
            }
        } else if (EsLineaFicha(l.tipo)) {
            QString motivo;
            if (Error e = precarga.linea(l, motivo)) return falla(e);
            if (!motivo.isEmpty()) {
                fuera = true;
                sigue = precarga.pregunta(motivo, Icon::Warning);
            }
        }
        if (!sigue) return filas;
    }
    cierra();
    return filas;
}

FilaPrecarga FilaPrecargaFicha(const FichaRemesa& f)
{
    FilaPrecarga p;
    p.candidato.cifNif = f.cifNif;
    p.candidato.solicitante = f.solicitante;
    p.candidato.numero = f.numero;
    p.candidato.tipo = QString();
    p.codigoEntidad = f.codigoEntidad;
    p.provincia = f.provincia;
    p.tipFic = f.tipFic;
    return p;
}

QList<QVariantList> FilasGridFichas(const QList<FilaPrecarga>& filas, const QList<int>& posiciones, bool deFichero)
{
    QList<QVariantList> out(9);
    for (const int i : posiciones) {
        const FilaPrecarga& f = filas.at(i);
        out[0] << f.candidato.cifNif;
        out[1] << f.candidato.solicitante;
        out[2] << f.candidato.numero;
        out[3] << f.candidato.tipo;
        out[4] << f.candidato.existe;
        out[5] << f.codigoEntidad;
        out[6] << (deFichero ? QString() : Funciones::NombreEstadoSolicitud(f.estado));
        out[7] << f.provincia;
        out[8] << f.tipFic;
    }
    return out;
}

QString TextoFichas(int filas)
{
    return QLatin1Char(' ') + SpanishText::count(filas, QStringLiteral("ficha"), QStringLiteral("Fichas"));
}

bool ImportarRemesaIncidencias(cClaseDatosADO& datos, Prompter& prompter, ProgressSink& barra, const QString& ruta,
                               const QList<FichaRemesa>& seleccion, EstadoImportadas estado)
{
    ImportacionFichas imp(datos, prompter, barra, ruta, estado);
    if (!imp.compruebaFichero(seleccion)) return false;
    if (!imp.importa(seleccion)) {
        imp.omitidos().avisa(prompter, MensajeImportacionDetenida(imp.importadas(), imp.elegidas()),
                             mensajeFichasRepetidas, Icon::Warning);
        return false;
    }
    imp.omitidos().avisa(prompter, kImportacionFinalizada, mensajeFichasRepetidas);
    return true;
}

}  // namespace Importar
