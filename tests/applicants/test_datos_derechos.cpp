/*
 * Checks the import of entitlements for one applicant, from a text file or from a database.
 * Everything goes through DatosDerechos::Aceptar: the applicant's own file and the database write
 * straight to D00DER, while another farmer's file is first staged in D00DAX and offered in
 * seleccion, and AnadirDerechos then stores the picked ones. The tests compare the result code,
 * the messages left in the prompter and the rows in the tables. Since the prompter's log grows
 * with each message, a test clears it before a step whose messages it wants to see alone.
 */
#include <gtest/gtest.h>

#include "applicants/applicants_support.h"
#include "applicants/datos_derechos.h"

namespace {

const QString kCif = QStringLiteral("12345678Z");

// One D00DER row as the tests compare it. Rows are built by position, so the fields must keep the
// order of the columns in the query of derechos.
struct Derecho {
    int orden;
    QString id;
    qint64 numero;
    QString origen;
    int tipo;
    double importe, superficie;
    QString comunidad, propietario;
    int tipoAux;
    QVariant rowId;
};

// Lists the entitlements of 12345678Z sorted by identifier, so d[0], d[1] and d[2] are places in
// that order and need not agree with orden. Rows of other applicants are left out.
QList<Derecho> derechos(TestDb& t)
{
    Error e;
    auto st = t.db().prepare(
        QStringLiteral(
            "SELECT FDERNUMORD, FDERID, FDERNUMDER, FDERORIGEN, FDERTIPDER, FDERIMPORT, FDERSUPERF, FDERCMAORI, "
            "FDERNIFPRO, FDERTIPAUX, Id FROM D00DER WHERE FDERCIFNIF='12345678Z' ORDER BY FDERID"),
        &e);
    QList<Derecho> out;
    // The loop goes on while step answers 100. Any other result, a failure included, ends it, so a
    // failed read shows up as a short or empty list.
    while (st.step() == 100)
        out.append({st.column(0).toInt(), st.column(1).toString(), st.column(2).toLongLong(), st.column(3).toString(),
                    st.column(4).toInt(), st.column(5).toDouble(), st.column(6).toDouble(), st.column(7).toString(),
                    st.column(8).toString(), st.column(9).toInt(), st.column(10)});
    return out;
}

// An Oficina with the applicant 12345678Z already stored, plus what Aceptar needs besides the data
// object. seleccion is shared by the calls of one test and keeps the offer of the last file that
// was staged.
struct Derechos : Oficina {
    NullProgress progreso;
    DatosDerechos::Seleccion seleccion;
    Derechos() { solicitante(kCif); }
    DatosDerechos::Resultado fichero(const QString& path, bool reemplazar = false)
    {
        // The false after reemplazar is the leased entitlements option, which only baseDatos sets.
        return DatosDerechos::Aceptar(*datos, kCif, DatosDerechos::Origen::Fichero, path, reemplazar, false, prompter,
                                      progreso, seleccion);
    }
    DatosDerechos::Resultado baseDatos(bool reemplazar, bool arrendados)
    {
        const QString path = QDir(t.folder()).filePath(QStringLiteral("Derechos.mdb"));
        // The source database is built from the SQL script on the first call and reused by later
        // ones in the same folder. db is local to this block, so it is gone before Aceptar gets
        // the path.
        if (!QFile::exists(path)) {
            SqliteDatabase db;
            EXPECT_FALSE(db.open(path, SqliteDatabase::Mode::Create));
            QFile script(fixture(QStringLiteral("derechos.sql")));
            EXPECT_TRUE(script.open(QIODevice::ReadOnly));
            EXPECT_FALSE(db.execScript(QString::fromUtf8(script.readAll())));
        }
        return DatosDerechos::Aceptar(*datos, kCif, DatosDerechos::Origen::BaseDatos, path, reemplazar, arrendados,
                                      prompter, progreso, seleccion);
    }
    // Rows waiting in the staging table; 0 is expected after a refusal and after AnadirDerechos.
    int staged() { return t.scalar(QStringLiteral("SELECT count(*) FROM D00DAX")).toInt(); }
};

}  // namespace

TEST(DatosDerechos, FileNameIsDpuAValidCifNifAndTheCampaign)
{
    // The letter of the CIF/NIF is verified: 12345678 mod 23 is 14, which stands for Z, so the
    // name with A is refused. Case does not matter and the holder comes back in capitals. Extra
    // characters may stand between holder and campaign, as in "_copia13", but the name must still
    // end in 13 and a full .TXT.
    const struct {
        const char* name;
        const char* cif;  // null: refused
    } cases[] = {
        {"/d/DPU12345678Z13.TXT", "12345678Z"},
        {"/d/dpu12345678z13.txt", "12345678Z"},
        {"/d/DPU87654321X_copia13.TXT", "87654321X"},
        {"/d/DPU12345678Z12.TXT", nullptr},
        {"/d/DPU12345678A13.TXT", nullptr},
        {"/d/XPU12345678Z13.TXT", nullptr},
        {"/d/DPU12345678Z13.TX", nullptr},
    };
    for (const auto& c : cases) {
        QString cif;
        EXPECT_EQ(DatosDerechos::NombreFicheroValido(QString::fromLatin1(c.name), &cif), c.cif != nullptr) << c.name;
        // The holder is compared only for accepted names; what a refused name leaves in cif is not
        // part of the contract.
        if (c.cif) {
            EXPECT_EQ(cif, QString::fromLatin1(c.cif));
        }
    }
}

TEST(DatosDerechos, OwnFileStoresEntitlementsAndUnitsAtTheirColumns)
{
    Derechos o;
    EXPECT_EQ(o.fichero(fixture(QStringLiteral("DPU12345678Z13.TXT"))), DatosDerechos::Resultado::Importado);
    // The count covers entitlements only: the file has four lines, and two of them become rows.
    EXPECT_EQ(o.prompter.texts(), QStringList{QStringLiteral("2 Derechos importados con éxito")});
    EXPECT_TRUE(o.prompter.log[0].question == false);
    // The livestock figure goes to the applicant's own row, not to D00DER. D00SOL holds a single
    // applicant here, so no WHERE is needed.
    EXPECT_DOUBLE_EQ(o.t.scalar(QStringLiteral("SELECT FSOLUGMPRF FROM D00SOL")).toDouble(), 12.34);
    const QList<Derecho> d = derechos(o.t);
    ASSERT_EQ(d.size(), 2);
    EXPECT_EQ(d[0].orden, 1);
    EXPECT_EQ(d[0].id, QStringLiteral("E13000000000101"));
    EXPECT_EQ(d[0].numero, 101);
    EXPECT_EQ(d[0].origen, QStringLiteral("01"));
    EXPECT_EQ(d[0].tipo, 1);
    EXPECT_EQ(d[0].tipoAux, 1);
    EXPECT_DOUBLE_EQ(d[0].superficie, 1);
    // The last two digits are decimals: 12345 / 100 = 123.45.
    EXPECT_DOUBLE_EQ(d[0].importe, 123.45);           // "00000000012345" at 43-56
    // A region of "00" in the file is stored as "01".
    EXPECT_EQ(d[0].comunidad, QStringLiteral("01"));  // "00"
    EXPECT_EQ(d[0].propietario, kCif);
    EXPECT_EQ(d[1].orden, 2);
    EXPECT_EQ(d[1].tipo, 3);     // "E"
    EXPECT_EQ(d[1].tipoAux, 2);  // inserted
    EXPECT_EQ(d[1].origen, QStringLiteral("02"));
    // Areas carry four decimals: 05000 / 10000 = 0.5.
    EXPECT_DOUBLE_EQ(d[1].superficie, 0.5);  // "05000" at 38-42
    EXPECT_DOUBLE_EQ(d[1].importe, 2500);
    EXPECT_EQ(d[1].comunidad, QStringLiteral("09"));
}

TEST(DatosDerechos, OwnFileAgainImportsNothingUnlessReplaceRewritesWithItsType)
{
    Derechos o;
    const QString path = fixture(QStringLiteral("DPU12345678Z13.TXT"));
    ASSERT_EQ(o.fichero(path), DatosDerechos::Resultado::Importado);
    // Marks the stored rows with an amount the file does not contain, so a rewrite can be told
    // from a row left alone.
    o.t.exec(QStringLiteral("UPDATE D00DER SET FDERIMPORT=1"));
    o.prompter.log.clear();
    // Importado tells that the file was accepted, not that rows were written; only the message
    // says that nothing was added.
    ASSERT_EQ(o.fichero(path), DatosDerechos::Resultado::Importado);
    EXPECT_EQ(o.prompter.texts(), QStringList{QStringLiteral("No se importó ningún derecho")});
    EXPECT_DOUBLE_EQ(derechos(o.t)[1].importe, 1);
    o.prompter.log.clear();
    ASSERT_EQ(o.fichero(path, true), DatosDerechos::Resultado::Importado);
    EXPECT_EQ(o.prompter.texts(), QStringList{QStringLiteral("2 Derechos importados con éxito")});
    const QList<Derecho> d = derechos(o.t);
    ASSERT_EQ(d.size(), 2);
    EXPECT_DOUBLE_EQ(d[1].importe, 2500);
    // The same row had 2 here when it was first inserted, while its type is 3.
    EXPECT_EQ(d[1].tipoAux, 3);  // an updated row takes its type
}

TEST(DatosDerechos, RefusedFilesWriteNothing)
{
    const QStringList good = fixtureLines(QStringLiteral("DPU12345678Z13.TXT"));
    // The cases below pick lines by index, and the line numbers in their messages depend on it.
    ASSERT_EQ(good.size(), 4);
    QString otherHolder = good[3];
    // Index 6 counts from zero, so the holder fills columns 7 to 15 of the line.
    otherHolder.replace(6, 9, QStringLiteral("87654321X"));
    // Three of the cases put the fault after at least one good line, which shows that lines read
    // earlier are not stored either. With good[2] left out or the fourth line cut to 50
    // characters, the message must name the place in the file as written, 3 or 4.
    const struct {
        QStringList lines;  // empty: the refused fixture name
        QString message;
        DatosDerechos::Resultado result;
    } cases[] = {
        {{}, QStringLiteral("Formato de archivo incorrecto"), DatosDerechos::Resultado::RevisarFichero},
        {{good[0], good[1], good[2], good[3].left(50)},
         QStringLiteral(
             "Formato de archivo incorrecto\r\nLínea 4: la línea está incompleta (tiene 50 caracteres y se leen "
             "hasta la columna 56)."),
         DatosDerechos::Resultado::Rechazado},
        {{good[0], good[1], otherHolder},
         QStringLiteral("Formato de archivo incorrecto\r\nLínea 3: el titular no es el solicitante 12345678Z."),
         DatosDerechos::Resultado::Rechazado},
        {{good[0], QStringLiteral("INDX") + good[1].mid(4)},
         QStringLiteral("Formato de archivo incorrecto\r\nLínea 2: el registro «INDX» no es INDE ni NUGM."),
         DatosDerechos::Resultado::Rechazado},
    };
    for (const auto& c : cases) {
        Derechos o;
        // The written file has a valid name, so its contents are what gets refused. The fixture
        // fails on its name, for campaign 12, and gives RevisarFichero instead of Rechazado.
        const QString path = c.lines.isEmpty() ? fixture(QStringLiteral("DPU12345678Z12.TXT"))
                                               : writeLines(o.t, QStringLiteral("DPU12345678Z13.TXT"), c.lines);
        EXPECT_EQ(o.fichero(path), c.result);
        ASSERT_EQ(o.prompter.log.size(), 1);
        // Compared as std::string so that a mismatch prints as readable text.
        EXPECT_EQ(o.prompter.log[0].text.toStdString(), c.message.toStdString());
        EXPECT_EQ(o.t.scalar(QStringLiteral("SELECT count(*) FROM D00DER")), 0);
        // NULL means that the livestock figure was not written either: a refusal leaves both
        // tables as they were.
        EXPECT_TRUE(o.t.scalar(QStringLiteral("SELECT FSOLUGMPRF FROM D00SOL")).isNull());
    }
}

// Both text imports read their lines alike: any line end, a bounded line length, at least one record.
TEST(DatosDerechos, TextFilesEndLinesAnyWayAndMustHoldARecord)
{
    const QString sinLineas =
        QStringLiteral("Formato de archivo incorrecto\r\nEl fichero no tiene ninguna línea que importar.");
    const QString larga =
        QStringLiteral("Formato de archivo incorrecto\r\nLínea 2: la línea tiene más de 1024 caracteres.");
    const struct {
        const char* file;
        QByteArray bytes;  // built from the file's own lines when empty
        const char* end;
        QString message;  // empty: imported
    } cases[] = {
        {"DPU12345678Z13.TXT", {}, "\r", {}},
        {"DPU12345678Z13.TXT", {}, "\n", {}},
        {"DPU87654321X13.TXT", {}, "\r", {}},
        {"DPU12345678Z13.TXT", "\r\n", "", sinLineas},
        {"DPU87654321X13.TXT", "  \r  \r", "", sinLineas},
        {"DPU12345678Z13.TXT", "\r\n" + QByteArray(3 * 1024 * 1024, 'I') + "\r\n", "", larga},
        {"DPU87654321X13.TXT", "\r" + QByteArray(3 * 1024 * 1024, 'I'), "", larga},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.file);
        // Only the first eight bytes go into the trace, as some cases are megabytes long.
        SCOPED_TRACE(name.toStdString() + " " + c.bytes.left(8).toStdString());
        Derechos o;
        // Used only by the files of 87654321X, whose import starts with a question; without a Yes
        // they would stop there.
        o.prompter.answers = {Answer::Yes};
        const bool own = name.contains(kCif);
        const QByteArray bytes = c.bytes.isEmpty() ? joinLines(fixtureLines(name), c.end) : c.bytes;
        const DatosDerechos::Resultado r = o.fichero(writeBytes(o.t, name, bytes));
        // Skips that question, so the same message checks serve both kinds of file.
        const QStringList texts = o.prompter.texts().mid(own ? 0 : 1);  // after the other-farmer question
        if (!c.message.isEmpty()) {
            EXPECT_EQ(r, DatosDerechos::Resultado::Rechazado);
            EXPECT_EQ(texts, QStringList{c.message});
            // Checked for both kinds of file: a refused one must not leave part of its lines in
            // the staging table.
            EXPECT_EQ(o.staged(), 0);
            EXPECT_EQ(o.t.scalar(QStringLiteral("SELECT count(*) FROM D00DER")), 0);
        } else if (own) {
            EXPECT_EQ(r, DatosDerechos::Resultado::Importado);
            EXPECT_EQ(texts, QStringList{QStringLiteral("2 Derechos importados con éxito")});
            EXPECT_EQ(derechos(o.t).size(), 2);
            EXPECT_DOUBLE_EQ(o.t.scalar(QStringLiteral("SELECT FSOLUGMPRF FROM D00SOL")).toDouble(), 12.34);
        } else {
            // For another farmer's file, success means staged and waiting for a choice, with
            // nothing imported yet.
            EXPECT_EQ(r, DatosDerechos::Resultado::Seleccion);
            EXPECT_EQ(o.staged(), 3);
            EXPECT_EQ(o.seleccion.titular, QStringLiteral("87654321X"));
        }
    }
}

TEST(DatosDerechos, AnotherFarmersFileIsAskedStagedAndPicked)
{
    Derechos o;
    // Gives the applicant entitlements of their own first, one of which is also in the other
    // farmer's file. That is why three rows are staged below but only two are offered.
    ASSERT_EQ(o.fichero(fixture(QStringLiteral("DPU12345678Z13.TXT"))), DatosDerechos::Resultado::Importado);
    const QString other = fixture(QStringLiteral("DPU87654321X13.TXT"));

    o.prompter.log.clear();
    o.prompter.answers = {Answer::No};
    EXPECT_EQ(o.fichero(other), DatosDerechos::Resultado::Rechazado);
    ASSERT_EQ(o.prompter.log.size(), 1);
    EXPECT_TRUE(o.prompter.log[0].question);
    EXPECT_EQ(o.prompter.log[0].text, QStringLiteral("El fichero seleccionado no pertenece al agricultor, ¿está "
                                                     "seguro de querer importar derechos de otro agricultor?"));
    // Answering No ends the import before anything reaches the staging table.
    EXPECT_EQ(o.staged(), 0);

    o.prompter.answers = {Answer::Yes};
    ASSERT_EQ(o.fichero(other), DatosDerechos::Resultado::Seleccion);
    EXPECT_EQ(o.staged(), 3);
    EXPECT_EQ(o.seleccion.titular, QStringLiteral("87654321X"));
    EXPECT_EQ(o.seleccion.texto, QStringLiteral("Seleccione los derechos de 87654321X que quiere incorporar"));
    // The entitlement the applicant already has is not offered; by type, then number.
    QStringList offered;
    // Column 1 of an offered row is the identifier, the value AnadirDerechos takes.
    for (const QVariantList& row : o.seleccion.derechos.rows()) offered << row[1].toString();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("E13000000000201"), QStringLiteral("E13000000000202")}));
    // Still the figure from the applicant's own file; the other farmer's must not replace it.
    EXPECT_DOUBLE_EQ(o.t.scalar(QStringLiteral("SELECT FSOLUGMPRF FROM D00SOL")).toDouble(), 12.34);

    o.prompter.log.clear();
    // AnadirDerechos is given identifiers, not a file: it works from the rows that the last
    // Aceptar staged, and empties them when done.
    ASSERT_TRUE(DatosDerechos::AnadirDerechos(*o.datos, kCif, {QStringLiteral("E13000000000202")}, false, o.prompter));
    EXPECT_EQ(o.prompter.texts(), QStringList{QStringLiteral("1 Derechos importados con éxito")});
    EXPECT_EQ(o.staged(), 0);
    const QList<Derecho> d = derechos(o.t);
    ASSERT_EQ(d.size(), 3);
    EXPECT_EQ(d[2].id, QStringLiteral("E13000000000202"));
    // The owner stays the farmer named in the file, although the row now belongs to the applicant.
    EXPECT_EQ(d[2].propietario, QStringLiteral("87654321X"));
    EXPECT_EQ(d[2].tipo, 3);
    EXPECT_EQ(d[2].tipoAux, 2);
    EXPECT_DOUBLE_EQ(d[2].superficie, 0.25);
    EXPECT_EQ(d[2].comunidad, QStringLiteral("01"));

    // Picking nothing imports nothing and empties the staging.
    o.prompter.answers = {Answer::Yes};
    ASSERT_EQ(o.fichero(other), DatosDerechos::Resultado::Seleccion);
    o.prompter.log.clear();
    ASSERT_TRUE(DatosDerechos::AnadirDerechos(*o.datos, kCif, {}, false, o.prompter));
    EXPECT_EQ(o.prompter.texts(), QStringList{QStringLiteral("No se importó ningún derecho")});
    EXPECT_EQ(o.staged(), 0);
}

TEST(DatosDerechos, DatabaseImportsOwnAndLeasedEntitlementsInOneTransaction)
{
    Derechos o;
    // Without the leased option, only the applicant's two own entitlements come over.
    EXPECT_EQ(o.baseDatos(false, false), DatosDerechos::Resultado::Importado);
    EXPECT_EQ(o.prompter.texts(), QStringList{QStringLiteral("2 Derechos importados con éxito")});
    EXPECT_DOUBLE_EQ(o.t.scalar(QStringLiteral("SELECT FSOLUGMPRF FROM D00SOL")).toDouble(), 7.5);
    QList<Derecho> d = derechos(o.t);
    ASSERT_EQ(d.size(), 2);
    EXPECT_EQ(d[0].orden, 1);
    EXPECT_EQ(d[0].tipo, 1);
    EXPECT_DOUBLE_EQ(d[0].importe, 123.45);
    EXPECT_DOUBLE_EQ(d[0].superficie, 1);
    EXPECT_EQ(d[0].comunidad, QStringLiteral("01"));
    // Three facts in one string: "real" shows that the amount is stored as a number and not as
    // text, "0" is FDERJUSSUP and "0001" is the user.
    EXPECT_EQ(o.t.scalar(QStringLiteral("SELECT typeof(FDERIMPORT) || FDERJUSSUP || Usuario FROM D00DER LIMIT 1")),
              QStringLiteral("real00001"));
    EXPECT_EQ(d[1].orden, 2);
    EXPECT_EQ(d[1].tipo, 2);
    EXPECT_EQ(d[1].origen, QStringLiteral("02"));
    EXPECT_DOUBLE_EQ(d[1].superficie, 0.75);

    o.prompter.log.clear();
    EXPECT_EQ(o.baseDatos(false, true), DatosDerechos::Resultado::Importado);
    // The two own entitlements are already stored and replace is off, so only the leased one
    // counts.
    EXPECT_EQ(o.prompter.texts(), QStringList{QStringLiteral("1 Derechos importados con éxito")});
    d = derechos(o.t);
    ASSERT_EQ(d.size(), 3);
    EXPECT_EQ(d[2].id, QStringLiteral("E13000000000302"));
    EXPECT_EQ(d[2].orden, 2);
    EXPECT_DOUBLE_EQ(d[2].importe, 12.5);
    EXPECT_EQ(d[2].tipoAux, 2);
    // A leased entitlement from the database names the applicant as owner, unlike one picked from
    // another farmer's file.
    EXPECT_EQ(d[2].propietario, kCif);

    const QVariant oldId = d[2].rowId;
    o.prompter.log.clear();
    EXPECT_EQ(o.baseDatos(true, true), DatosDerechos::Resultado::Importado);
    // With replace on, rewritten rows count as imported: two own and one leased.
    EXPECT_EQ(o.prompter.texts(), QStringList{QStringLiteral("3 Derechos importados con éxito")});
    d = derechos(o.t);
    ASSERT_EQ(d.size(), 3);
    EXPECT_EQ(d[2].tipoAux, 3);
    // Replacing gives the row a new Id, so an Id kept from before a replace no longer finds it.
    EXPECT_NE(d[2].rowId, oldId);
}

// Two workstations loading two applicants' entitlements in the same second, their counters alike, compute the same
// identifiers: the second takes the next ones and its entitlements are stored.
TEST(DatosDerechos, TwoWorkstationsLoadingAtOnceStoreBothApplicantsEntitlements)
{
    Derechos o;
    const QString otro = QStringLiteral("87654321X");
    o.solicitante(otro);
    SqliteDatabase db;
    ASSERT_FALSE(db.open(o.t.path()));
    // Two connections now write to the same file, so the second gets the shared settings before it
    // is handed over.
    ASSERT_FALSE(db.applySharedFileSettings());
    cClaseDatosADO otroPuesto;
    otroPuesto.Conexion(std::move(db));
    otroPuesto.directorio(o.t.folder());
    otroPuesto.Usuario(QStringLiteral("0002"));
    FakePrompter avisos;
    otroPuesto.setPrompter(&avisos);
    const QDateTime ahora(QDate(2013, 4, 15), QTime(12, 0));
    // Identifiers depend on the time, so both clocks are fixed to the same instant. The imports
    // themselves run one after the other; the equal clocks are what makes the identifiers meet.
    for (cClaseDatosADO* d : {o.datos.get(), &otroPuesto}) d->setClock([ahora] { return ahora; });
    ASSERT_EQ(o.baseDatos(false, false), DatosDerechos::Resultado::Importado);
    EXPECT_EQ(DatosDerechos::Aceptar(otroPuesto, otro, DatosDerechos::Origen::BaseDatos,
                                     QDir(o.t.folder()).filePath(QStringLiteral("Derechos.mdb")), false, false, avisos,
                                     o.progreso, o.seleccion),
              DatosDerechos::Resultado::Importado)
        << (avisos.errors.isEmpty() ? std::string() : avisos.errors.at(0).description.toStdString());
    QStringList filas;
    // Identifiers are shown relative to the smallest, because their absolute value depends on the
    // clock. The first import takes 0 and 100. The second finds 0 taken and uses 1, then finds 100
    // taken and uses 101, so the rows of both applicants alternate.
    auto st = o.t.db().prepare(QStringLiteral(
        "SELECT (Id - (SELECT min(Id) FROM D00DER)) || '|' || FDERCIFNIF || '|' || FDERID FROM D00DER ORDER BY Id"));
    while (st.step() == 100) filas << st.column(0).toString();
    EXPECT_EQ(filas,
              (QStringList{QStringLiteral("0|12345678Z|E13000000000101"), QStringLiteral("1|87654321X|E13000000000301"),
                           QStringLiteral("100|12345678Z|E13000000000102"),
                           QStringLiteral("101|87654321X|E13000000000302")}));
}

TEST(DatosDerechos, DatabaseWithoutTheApplicantsEntitlementsWarns)
{
    Derechos o;
    // Renames the only applicant to one for whom the source database has no entitlements.
    o.t.exec(QStringLiteral("UPDATE D00SOL SET FSOLCIFNIF='00000000T'"));
    // With an empty path there is no database to read. That is a Fallo, recorded in errors with
    // the procedure's name, whereas a database that opens but has nothing for the applicant gives
    // Rechazado and a warning.
    EXPECT_EQ(DatosDerechos::Aceptar(*o.datos, QStringLiteral("00000000T"), DatosDerechos::Origen::BaseDatos, QString(),
                                     false, false, o.prompter, o.progreso, o.seleccion),
              DatosDerechos::Resultado::Fallo);
    EXPECT_EQ(o.prompter.errors.size(), 1);
    EXPECT_EQ(o.prompter.errors[0].procedure, QStringLiteral("PreCargarBaseDatos"));
    o.baseDatos(false, false);  // builds the file
    o.prompter.log.clear();
    EXPECT_EQ(DatosDerechos::Aceptar(*o.datos, QStringLiteral("00000000T"), DatosDerechos::Origen::BaseDatos,
                                     QDir(o.t.folder()).filePath(QStringLiteral("Derechos.mdb")), false, false,
                                     o.prompter, o.progreso, o.seleccion),
              DatosDerechos::Resultado::Rechazado);
    ASSERT_EQ(o.prompter.log.size(), 1);
    EXPECT_EQ(o.prompter.log[0].text, QStringLiteral("No se encuentran derechos del solicitante en la BD selecionada"));
    EXPECT_EQ(o.prompter.log[0].icon, Icon::Warning);
}
