/*
 * Exports the enclosure rows of table D00PCA as fixed-width text, one line per row, and leaves
 * them zipped in a folder named after the entity code. The export asks the user first, then reads
 * the entity code, has the destination checked and its folder made, writes the text file,
 * compresses it and deletes it. One table of columns and widths drives both the record layout and
 * the values put in each line, so the two stay in step. Failures are told through the prompter and
 * come back as false.
 */
#include "remittance/datos_geograficos.h"

#include <QDir>
#include <QFile>
#include <cerrno>

#include "shell/db/cclasedatosado.h"
#include "shell/text/archivo_zip.h"
#include "shell/text/funciones_relleno.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/interaction.h"
#include "shell/text/system_errors.h"
#include "shell/text/text_file.h"

namespace Remesar {

namespace {

// A zero-padded code in its slot, cut to the width when longer.
FixedRecord::Field ceros(const QString& nombre, int inicio, int ancho)
{
    // Right alignment with a zero fill turns polygon 7 into 007 in its three columns.
    FixedRecord::Field f = FixedRecord::cut(FixedRecord::text(nombre, inicio, ancho));
    f.align = FixedRecord::Align::Right;
    f.fill = QLatin1Char('0');
    return f;
}

struct CampoGeografico {
    const char* columna;
    int ancho;
};
// The order must be that of the first six columns of the SELECT in escribeFichero, which are read
// by index, and it also sets the order of the slots in the line.
const CampoGeografico kCodigos[] = {{"FPCACIFNIF", 9}, {"FPCACODPRV", 2}, {"FPCACODMUN", 3},
                                    {"FPCAPOLIGO", 3}, {"FPCAPARCE", 5},  {"FPCARECINT", 5}};

// Loads all the rows before opening the file, so a failed query leaves an existing file at ruta
// untouched. A failure after that can leave a partial file, which the caller removes.
Error escribeFichero(cClaseDatosADO& datos, const QString& ruta, ProgressSink& progreso)
{
    Error e;
    const RowList filas = datos.LeerLista(QStringLiteral("SELECT FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, "
                                                         "FPCAPARCE, FPCARECINT, FPCASUPCAT FROM D00PCA ORDER BY "
                                                         "FPCACIFNIF, Id"),
                                          e);
    if (e) return e;
    TextFile::Writer fichero;
    if ((e = fichero.open(ruta, TextFile::Writer::Mode::Replace))) return e;
    const FixedRecord::Layout& registro = RegistroGeografico();
    int porcentaje = 0;
    // Stops at the first failed write. With no rows the body never runs, so the percentage never
    // divides by zero and the file stays empty.
    for (int f = 0; f < filas.rowCount() && !e; ++f) {
        FixedRecord::Values v;
        for (int c = 0; c < int(std::size(kCodigos)); ++c)
            v.append(QLatin1String(kCodigos[c].columna), Funciones::RellenaCeros(filas.value(f, c), kCodigos[c].ancho));
        // Index 6 is the area, the one column outside kCodigos.
        v.append(QStringLiteral("FPCASUPCAT"), Funciones::NuloACeroDoble(filas.value(f, 6)));
        e = FixedRecord::write(fichero, registro, v);
        const int p = (f + 1) * 100 / filas.rowCount();
        // The sink is told only when the whole percentage changes: with 1000 rows, once every ten.
        if (p != porcentaje) progreso.setValue(porcentaje = p);
    }
    // The file is closed even after a failed write, but an error on closing counts only when no
    // earlier one explains the failure.
    if (const Error cierre = fichero.close(); !e) e = cierre;
    return e;
}

}  // namespace

const FixedRecord::Layout& RegistroGeografico()
{
    // Built on the first call and shared by every later one.
    static const FixedRecord::Layout registro = [] {
        FixedRecord::Layout l;
        l.name = QStringLiteral("DatosGeograficos");
        // Columns count from 1: the codes start at 1, 10, 12, 15, 18 and 23, which leaves columna
        // at 28 for the area.
        int columna = 1;
        for (const CampoGeografico& c : kCodigos) {
            l.fields.append(ceros(QLatin1String(c.columna), columna, c.ancho));
            columna += c.ancho;
        }
        // Hectares rounded half up to two decimals, times 100.
        l.fields.append(FixedRecord::cut(FixedRecord::decimal(QStringLiteral("FPCASUPCAT"), columna, 8, 2)));
        // The area takes 8 columns from 28, so the line ends at 28 + 7 = 35.
        l.length = columna + 7;
        return l;
    }();
    return registro;
}

bool VerificaUnidad(const QString& destino, const QString& entidad, const FuncionesDisco::SondaSoporte& sonda,
                    Prompter& prompter, QString& carpetaExportacion)
{
    const QString procedimiento = QStringLiteral("VerificaUnidad");
    QString carpeta;
    FuncionesDisco::Soporte soporte = FuncionesDisco::Soporte::Desconocido;
    if (!FuncionesDisco::CompruebaCarpeta(destino, sonda, prompter, kModuloGeografico, procedimiento, carpeta, soporte))
        return false;
    // The folder check can succeed on a removable disk, reporting it only through soporte, so the
    // refusal is made here.
    if (soporte == FuncionesDisco::Soporte::Extraible) {
        prompter.message(FuncionesDisco::MensajeDispositivo(carpeta), Icon::Critical);
        return false;
    }
    carpetaExportacion = QDir(carpeta).filePath(QStringLiteral("DatosGeograficos") + entidad);
    // Cleared so that the error reported below cannot carry a number left by an earlier call.
    errno = 0;
    if (!QDir().mkpath(carpetaExportacion)) {
        prompter.reportError(SystemError::ofFile(ErrorNumber::PathNotFoundText, carpetaExportacion, errno)
                                 .at(kModuloGeografico, procedimiento));
        return false;
    }
    return true;
}

bool ExportarDatosGeograficos(cClaseDatosADO& datos, const QString& destino, const FuncionesDisco::SondaSoporte& sonda,
                              Prompter& prompter, ProgressSink& progreso)
{
    if (destino.trimmed().isEmpty()) {
        prompter.message(QStringLiteral("Debe seleccionar un fichero."), Icon::Critical);
        return false;
    }
    if (prompter.ask(QStringLiteral(" Este proceso puede durar varios minutos. ¿ Desea continuar ?"), Buttons::YesNo,
                     Answer::No, Icon::Warning) != Answer::Yes)
        return false;
    // Reports the error and returns false, so that a failing step can end the export in one
    // statement.
    const auto falla = [&](Error e) {
        prompter.reportError(e.at(kModuloGeografico, QStringLiteral("Exportar")));
        return false;
    };
    Error e;
    // The first entity row, by Id, whose code is not blank names the folder, the text file and the
    // archive.
    const RowList ent =
        datos.LeerLista(QStringLiteral("SELECT FENTCODIGO FROM M00ENT WHERE trim(ifnull(FENTCODIGO, '')) <> '' "
                                       "ORDER BY Id LIMIT 1"),
                        e);
    if (e) return falla(e);
    const QString entidad = Funciones::NuloACadena(ent.value(0, 0));
    QString carpeta;
    if (!VerificaUnidad(destino, entidad, sonda, prompter, carpeta)) return false;

    const QString texto = QDir(carpeta).filePath(entidad + QStringLiteral(".txt"));
    progreso.setText(QStringLiteral("Exportando..."));
    progreso.setRange(0, 100);
    progreso.setValue(0);
    // Only the archive is left in the folder: the text file goes, whole or cut short, however the export ends. The
    // archive takes its name only when written whole.
    if ((e = escribeFichero(datos, texto, progreso))) {
        QFile::remove(texto);
        return falla(e);
    }
    const Zip::Resultado zip = Zip::Comprime({{texto, entidad + QStringLiteral(".txt")}},
                                             QDir(carpeta).filePath(entidad + QStringLiteral(".ZIP")));
    // Removed before the result is looked at, so the text file goes whether or not the archive was
    // made.
    QFile::remove(texto);
    if (!zip.hecho)
        return falla(SystemError::ofFile(
            ErrorNumber::DeviceIo, zip.fichero, zip.sistema, zip.sistema != 0 ? QString() : Zip::palabras(zip.error),
            zip.fichero == texto ? SystemError::Access::Read : SystemError::Access::Write));
    prompter.message(QStringLiteral("El fichero se ha creado con éxito."), Icon::Information);
    progreso.setValue(0);
    progreso.setText({});
    return true;
}

}  // namespace Remesar
