#pragma once

#include <QDir>
#include <QTemporaryDir>

#include "import/codigos_fichero.h"
#include "import/importar_remesa.h"
#include "import/precarga_remesa.h"
#include "remittance/calcula_dc.h"
#include "remittance/guarda_dc.h"
#include "remittance/remesa_fixture.h"
#include "shell/text/registros_remesa.h"

// Remittance lines written at the columns of the record tables (never by the program's own writers), and a
// database to import them into.
namespace LineasRemesa {

// The three parts of a CIF/NIF: a leading letter or a blank, eight characters, a trailing letter or a blank.
inline QString partesNif(const QString& cif)
{
    if (cif.isEmpty()) return QStringLiteral(" 00000000 ");
    if (cif.at(0).isLetter()) return cif.left(1) + cif.mid(1, 8).leftJustified(8, QLatin1Char(' ')) + QLatin1Char(' ');
    return QLatin1Char(' ') + cif.left(8) + cif.right(1);
}

// The common key at 4-28: province of the declaration, file number, the CIF/NIF parts and six zeros.
inline QString clave(const QString& cif)
{
    return QStringLiteral("030000000") + partesNif(cif) + QStringLiteral("000000");
}

// A line of the type with the common key and the trailer at `cola`; every other column blank (a blank number
// reads 0).
inline Linea registro(const char* tipo, int longitud, const QString& cif, int cola)
{
    return Linea(longitud).clave(tipo, clave(cif)).cola(cola);
}

// DG0: campaign, community, province, the entity code, the name, the CIF/NIF parts, "P", blank file number.
inline Linea dg0(const QString& cif, const QString& apellido = QStringLiteral("GARCIA"))
{
    Linea l(900);
    l.en(1, QStringLiteral("DG0130103")).en(58, QStringLiteral("1030100010000")).en(71, QStringLiteral("P"));
    l.en(72, apellido).en(167, QStringLiteral("JUAN")).en(192, partesNif(cif)).en(441, QStringLiteral("0000"));
    return l.en(840, QStringLiteral("00000")).cola(845);
}

// PGR: the campaign before the common key, the data from column 31.
inline Linea pgr(const QString& cif) { return Linea(94).en(1, QStringLiteral("PGR13")).en(6, clave(cif)).cola(45); }

inline Linea dg7(const QString& cif, const QString& apellido = QStringLiteral("GARCIA"))
{
    Linea l(401);
    l.en(1, QStringLiteral("DG7130103")).en(58, QStringLiteral("1030100010000")).en(71, apellido);
    return l.en(191, partesNif(cif)).en(338, QStringLiteral("00000")).cola(343);
}

// A parcel line of form 1-5: parcel, crop 001 with no variety, the enclosure 03/005 polygon 7 parcel 123 and its
// number, 1 ha sown.
inline Linea pc(int impreso, const QString& cif, int parcela, int recinto = 1)
{
    Linea l = registro(QStringLiteral("PC%1").arg(impreso).toLatin1().constData(), 391, cif, 366);
    l.en(29, QStringLiteral("%1").arg(parcela, 4, 10, QLatin1Char('0'))).en(33, QStringLiteral("00000100"));
    l.en(56, QStringLiteral("001   ")).en(78, QStringLiteral("03")).en(110, QStringLiteral("005007"));
    l.en(116, QStringLiteral("00123%1").arg(recinto, 5, 10, QLatin1Char('0'))).en(126, QStringLiteral("00000100"));
    return l.en(156, QStringLiteral("S"));
}

// A line of the type written from its description: the common key of the CIF/NIF and the values given; every other
// field as an absent value writes it (blanks, zeros, "N").
using Valores = QList<std::pair<QString, QVariant>>;
inline QString descrita(const char* tipo, const QString& cif, const Valores& valores)
{
    const QString p = partesNif(cif);
    FixedRecord::Values v{{QStringLiteral("ProvinciaDec"), QStringLiteral("03")},
                          {QStringLiteral("NifLetraIni"), p.left(1)},
                          {QStringLiteral("NifCuerpo"), p.mid(1, 8)},
                          {QStringLiteral("NifLetraFin"), p.right(1)}};
    for (const auto& [campo, valor] : valores) v.insert(campo, valor);
    QString linea;
    const RecordLayout* l = Funciones::oRegistrosRemesa().find(QLatin1String(tipo));
    if (!l) l = Funciones::RegistroSinEntrada(QLatin1String(tipo));
    if (!l) {
        ADD_FAILURE() << "sin descripción: " << tipo;
        return {};
    }
    const Error e = FixedRecord::write(*l, v, 1, linea);
    EXPECT_FALSE(e) << tipo << ": " << e.description.toStdString();
    return linea;
}

// The values of the parts of a CIF/NIF column ("FPACNIFSUB/1" to "/3", the first partes of them) as the writer puts
// them.
inline Valores nifEn(const char* columna, const QString& cif, int partes = 3)
{
    const QString p = partesNif(cif);
    const QString c = QLatin1String(columna);
    Valores v{{c + QStringLiteral("/1"), p.left(1)}, {c + QStringLiteral("/2"), p.mid(1, 8)}};
    if (partes == 3) v.append({c + QStringLiteral("/3"), p.right(1)});
    return v;
}

inline Linea pc7(const QString& cif, int parcela)
{
    Linea l = registro("PC7", 155, cif, 129);
    l.en(29, QStringLiteral("%1").arg(parcela, 4, 10, QLatin1Char('0'))).en(33, QStringLiteral("00000100"));
    l.en(56, QStringLiteral("001000")).en(63, QStringLiteral("03")).en(95, QStringLiteral("005007"));
    return l.en(101, QStringLiteral("0012300001")).en(111, QStringLiteral("00000100")).en(128, QStringLiteral("S"));
}

}  // namespace LineasRemesa

// A database of the real schema (RemesaFixture's) and a folder of remittance files apart from it.
class ImportacionFixture : public RemesaFixture {
public:
    QTemporaryDir remesas;
    NullProgress progreso;

    // A file of the folder holding the lines.
    QString fichero(const QStringList& lineas, const QString& nombre = QStringLiteral("REM103010001000103.ANE"))
    {
        const QString r = QDir(remesas.path()).filePath(nombre);
        EXPECT_FALSE(TextFile::writeLines(r, lineas));
        return r;
    }
    // A block: its "*" line and its records.
    static QStringList bloque(const QString& cif, const QList<QString>& registros)
    {
        return QStringList{QLatin1Char('*') + cif} + registros;
    }

    // Every block of the file given the control code its data give, patched in where the block lies, as the
    // remittance run does.
    void codifica(const QString& r)
    {
        ASSERT_TRUE(CodificaFichero(
            r,
            [](const QString& cif, const QString& carpeta, const QString& nombre, qint64 inicio) {
                return Funciones::CalculaDC(cif, carpeta, nombre, inicio);
            },
            [](const QString& ruta, long codigo, const QString& cif, qint64 inicio) {
                return !Remesar::PatcheaCodigo(ruta, codigo, cif, inicio, Funciones::oRegistrosRemesa());
            }));
    }
    // As a remitted file is: codifica(), and each DG0 and DG7 line carrying in its final-print column the code the
    // final print stored, which is the block's (that column is not counted into it).
    void remesado(const QString& r)
    {
        codifica(r);
        QStringList l;
        ASSERT_FALSE(TextFile::readLines(r, l));
        for (QString& linea : l) {
            const RecordLayout* d = Funciones::oRegistrosRemesa().find(linea.left(3));
            const FixedRecord::Field* impresion = d ? d->field(QStringLiteral("FDE2DCIMP")) : nullptr;
            if (impresion) linea.replace(impresion->start - 1, 5, linea.mid(*d->controlCodeAt() - 1, 5));
        }
        ASSERT_FALSE(TextFile::writeLines(r, l));
    }
    // The code of the DG0 line of the file's first block.
    static qint64 codigoPrimerBloque(const QString& r)
    {
        QStringList l;
        EXPECT_FALSE(TextFile::readLines(r, l));
        return l.value(1).mid(839, 5).toLongLong();
    }

    // Pre-loads the file and imports all it lists; false when the run did not reach its end.
    bool importa(const QString& r, Importar::EstadoImportadas estado = Importar::EstadoImportadas::Abiertas)
    {
        const std::optional<Importar::PrecargaRemesa> p = Importar::PreCargarRemesa(datos, prompter, &progreso, r);
        if (!p) return false;
        return Importar::ImportarRemesaSolicitudes(datos, prompter, progreso, r, p->candidatos, p->tamano, estado);
    }
    // The lines as a file, imported; imported closed, its blocks carry their codes, as remitted files do.
    bool importa(const QStringList& lineas, Importar::EstadoImportadas estado = Importar::EstadoImportadas::Abiertas)
    {
        const QString r = fichero(lineas);
        if (estado == Importar::EstadoImportadas::Cerradas) codifica(r);
        return importa(r, estado);
    }

    QVariant valor(const QString& sql, const QVariantList& params = {}) { return t.scalar(sql, params); }

    // Every row of every table, as text: what a refused file must leave as it was.
    QString instantanea()
    {
        QString out;
        Error e;
        const RowList tablas =
            datos.LeerLista(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"), e);
        EXPECT_FALSE(e);
        for (const QVariantList& tabla : tablas.rows()) {
            const QString nombre = tabla.value(0).toString();
            out += QStringLiteral("== ") + nombre + QLatin1Char('\n');
            const RowList filas = datos.LeerLista(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(nombre), e);
            EXPECT_FALSE(e) << nombre.toStdString();
            for (const QVariantList& fila : filas.rows()) {
                QStringList v;
                for (const QVariant& x : fila) v << (x.isNull() ? QStringLiteral("<null>") : x.toString());
                out += v.join(QLatin1Char('|')) + QLatin1Char('\n');
            }
        }
        return out;
    }
};
