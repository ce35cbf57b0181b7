/*
 * Covers the livestock forms of an application: which tabs are open, how the aid flags are read,
 * how new lines are numbered, which forms the first premium save adds, what a deletion removes,
 * and the registered entry for the checks. The flags in MarcasGanaderas link several of these
 * steps: LeeMarcasGanaderas fills them from the header rows, and Pestanas, HayPrimasGanaderas and
 * CreaImpresosPGR decide by them. Several tests add rows of an application 2 of the same
 * applicant, which must be neither counted nor deleted. Where a call must change nothing, the
 * whole database is compared before and after.
 */
#include <gtest/gtest.h>

#include "livestock/entradas_ganaderia.h"
#include "livestock/formularios_ganaderos.h"
#include "livestock/ganaderia_fixture.h"
#include "shell/session/entry_points.h"

using namespace Ganaderia;

namespace {

class FormulariosGanaderos : public ::testing::Test, public GanaderiaFixture {
protected:
    // Enabled tabs as a string of their numbers, hidden ones in brackets.
    static QString resumenPestanas(const MarcasGanaderas& m, bool existePGR)
    {
        QString out;
        const auto p = Pestanas(m, existePGR);
        for (int i = 0; i < kNumPestanas; ++i) {
            // Hidden is tested first, so a hidden tab appears in brackets whether enabled or not.
            // A visible but disabled tab leaves no trace: "35" means that tabs 3 and 5 are enabled
            // and the others are visible but disabled.
            if (!p[i].visible)
                out += QStringLiteral("(%1)").arg(i);
            else if (p[i].habilitada)
                out += QString::number(i);
        }
        return out;
    }
    int cuenta(const QString& tabla, const QString& titular, int solicitud)
    {
        // "D00SM1" gives "SM1", so the count filters on FSM1CIFNIF and FSM1CODSOL.
        const QString c = tabla.mid(3, 3);
        return t
            .scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE F%2CIFNIF = ? AND F%2CODSOL = ?").arg(tabla, c),
                    {titular, solicitud})
            .toInt();
    }
};

TEST_F(FormulariosGanaderos, TabsFollowTheAidFlagsAndThePremiumForm)
{
    // pgr says whether the premium form is already stored, which changes the tabs for the same
    // flags.
    struct Caso {
        const char* nombre;
        MarcasGanaderas m;
        bool pgr;
        QString esperado;
    };
    MarcasGanaderas s1;
    s1.sols1a = true;
    MarcasGanaderas todas;
    todas.privno = todas.ovpcal = todas.laccal = true;
    MarcasGanaderas cabras;
    cabras.capvul = true;
    MarcasGanaderas sm2;
    sm2.subrog = sm2.solsm2 = true;
    MarcasGanaderas sm4;
    sm4.subrog = sm4.solsm4 = true;
    MarcasGanaderas subrogSolo;
    subrogSolo.subrog = true;
    // Takes over the three aids of todas and adds two sub-measure flags, so that the case shows
    // soloCal hiding tabs 1 to 6 in spite of them.
    MarcasGanaderas cal = todas;
    cal.soloCal = cal.sols1b = cal.solsm2 = true;
    MarcasGanaderas unico;
    unico.punico = true;
    // Until the premium form exists its aids open tab 0 alone; once it does, tabs 1, 7 and 8
    // follow according to the aids. Tab 2 of sub-measure 1 does not wait for it. A subrogation
    // needs its sub-measure flag too: with solsm2 it opens tabs 3 and 5, by itself none.
    const QList<Caso> casos = {
        {"sub-measure 1 only", s1, false, QStringLiteral("2")},
        {"premiums before the form is saved", todas, false, QStringLiteral("0")},
        {"premiums with the form", todas, true, QStringLiteral("0178")},
        {"goats with the form", cabras, true, QStringLiteral("017")},
        {"single payment with the form", unico, true, QStringLiteral("01")},
        {"subrogation of sub-measure 2", sm2, true, QStringLiteral("35")},
        {"subrogation of sub-measure 4", sm4, true, QStringLiteral("46")},
        {"subrogation alone", subrogSolo, true, QString()},
        {"only CAL", cal, true, QStringLiteral("0(1)(2)(3)(4)(5)(6)78")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(resumenPestanas(c.m, c.pgr), c.esperado);
    }
    QStringList titulos;
    for (const EstadoPestana& p : Pestanas({}, false)) titulos << p.titulo;
    // The titles come complete and in tab order even with no flag set. The & marks the shortcut
    // letter, and the blank at the end of the sub-measure 4 title is part of the text.
    EXPECT_EQ(titulos,
              (QStringList{"PGR", "VN", "Submedida &1 (Apicultura)", "Submedida 2 (Ra&zas)",
                           "Submedida 4 (Ganadería &Eco.) ", "Subrog. SM&2", "Subrog. SM&4", "OV&ICAP", "LAC"}));
}

TEST_F(FormulariosGanaderos, FlagsReadAsTrueWhenNotZeroAndAMissingHeaderAsAllOff)
{
    // No header row exists at this point, and that must not count as an error.
    LecturaMarcas r = LeeMarcasGanaderas(datos, cif, sol);
    EXPECT_FALSE(r.error);
    EXPECT_FALSE(HayPrimasGanaderas(r.marcas) || r.marcas.sols1a || r.marcas.soloCal);

    solicitud({QStringLiteral("FDECSOLS1B")});
    // The -1 shows that the reading tests for non-zero and not for 1. The one header row makes a
    // WHERE unnecessary.
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECLACCAL = -1, FDECSOLSM2 = 0"));
    // This flag lies in D00DE1 and the others in D00DEC, so the reading has to bring both rows
    // together.
    t.exec(QStringLiteral("UPDATE D00DE1 SET FDE1SOLOCAL = 1"));
    r = LeeMarcasGanaderas(datos, cif, sol);
    EXPECT_FALSE(r.error);
    const MarcasGanaderas& m = r.marcas;
    EXPECT_TRUE(m.sols1b);
    EXPECT_TRUE(m.laccal);
    EXPECT_FALSE(m.solsm2);
    EXPECT_TRUE(m.soloCal);
    EXPECT_TRUE(HayPrimasGanaderas(m));
}

TEST_F(FormulariosGanaderos, NewLinesTakeTheHighestNumberOfTheApplicationPlusOne)
{
    using Numerador = NumeroLinea (*)(cClaseDatosADO&, const QString&, int);
    // The five functions share one signature, so a single loop can check each against its own
    // table.
    const std::pair<const char*, Numerador> tablas[] = {
        {"D00SM1", NumeroRazaSM1}, {"D00EX4", NumeroRazaExpSM4}, {"D00RAZ", NumeroRaza},
        {"D00SM2", NumeroRazaSM2}, {"D00SM4", NumeroRazaSM4},
    };
    for (const auto& [tabla, numerador] : tablas) {
        SCOPED_TRACE(tabla);
        const QString nombre = QLatin1String(tabla);
        const QString numord = QStringLiteral("F%1NUMORD").arg(nombre.mid(3, 3));
        NumeroLinea n = numerador(datos, cif, sol);
        EXPECT_FALSE(n.error);
        // Without lines the numbering starts at 1, with no error for the empty result.
        EXPECT_EQ(n.numero, 1);
        // Only line 7 of the application; another application's line 20 does not count.
        fila(nombre, {{numord, 7}});
        t.exec(QStringLiteral("INSERT INTO %1 (Id, F%2CIFNIF, F%2CODSOL, %3) VALUES (?, ?, 2, 20)")
                   .arg(nombre, nombre.mid(3, 3), numord),
               {nextId++, cif});
        n = numerador(datos, cif, sol);
        EXPECT_FALSE(n.error);
        EXPECT_EQ(n.numero, 8);
    }
}

TEST_F(FormulariosGanaderos, TheFirstPremiumFormSaveBringsTheFormsItsAidsAskFor)
{
    MarcasGanaderas m;
    m.ovpvul = m.laccal = m.pagexp = true;
    // The call returns an error, so false means that the forms were created.
    ASSERT_FALSE(CreaImpresosPGR(datos, cif, sol, m));
    // The marks i: and t: pin the stored type too: FOVCRAZAGR starts as an empty text, not as
    // NULL. This form starts with FOVCMAXDES at 1 and FOVCMAXCAL at 0, the D00LAC form below with
    // its pair the other way round.
    EXPECT_EQ(DbSnapshot::rows(t.db(), QStringLiteral("SELECT FOVCCERLEC, FOVCLIBACT, FOVCLIBREG, FOVCRAZAGR, "
                                                      "FOVCMAXCAL, FOVCMAXDES, FOVCCAPMAX FROM D00OVC")),
              QStringList{QStringLiteral("i:0|i:0|i:0|t:|i:0|i:1|i:0")});
    EXPECT_EQ(DbSnapshot::rows(t.db(), QStringLiteral("SELECT FLACMAXDES, FLACMAXCAL, FLACCEROFI FROM D00LAC")),
              QStringList{QStringLiteral("i:0|i:1|i:0")});
    EXPECT_EQ(DbSnapshot::rows(t.db(), QStringLiteral("SELECT FVN0VENLEC, FVN0NUMMAX, FVN0NUMVLE, FVN0VULMAX, "
                                                      "FVN0CIFNIF, FVN0CODSOL FROM D00VN0")),
              QStringList{QStringLiteral("i:0|i:0|i:0|i:0|t:11111111H|i:1")});
    // A second time nothing is added or changed.
    t.exec(QStringLiteral("UPDATE D00LAC SET FLACCEROFI = 1"));
    // Taken after a value was moved away from its start value, so a second call that wrote the
    // start values again would show up as a difference.
    const QStringList antes = DbSnapshot::everything(t.db());
    ASSERT_FALSE(CreaImpresosPGR(datos, cif, sol, m));
    EXPECT_EQ(DbSnapshot::everything(t.db()), antes);
    // Without their aids no form comes.
    ASSERT_FALSE(CreaImpresosPGR(datos, cif, 2, MarcasGanaderas{}));
    // Counts cannot be negative, so a sum of 0 proves that each of the three tables is empty for
    // application 2.
    EXPECT_EQ(cuenta(QStringLiteral("D00OVC"), cif, 2) + cuenta(QStringLiteral("D00LAC"), cif, 2) +
                  cuenta(QStringLiteral("D00VN0"), cif, 2),
              0);
}

TEST_F(FormulariosGanaderos, DeletingThePremiumFormTakesEveryLivestockFormButTranshumance)
{
    // D00GAN, the last entry, is the transhumance form that has to survive the deletion.
    const QStringList formas = {"D00PGR", "D00DPG", "D00VN0", "D00RAZ", "D00SM4", "D00SM2", "D00EX4",
                                "D00SM1", "D00OVC", "D00LAC", "D00PRO", "D00RPG", "D00GAN"};
    // Starts in state 1 so that the return to 0 after the deletion can be seen.
    solicitud({QStringLiteral("FDECPRIVNO")}, 1);
    // Every table gets one row for application 1 and one for application 2, which shows that the
    // deletion keeps to its own application.
    for (const QString& tabla : formas) {
        fila(tabla);
        t.exec(QStringLiteral("INSERT INTO %1 (Id, F%2CIFNIF, F%2CODSOL) VALUES (?, ?, 2)").arg(tabla, tabla.mid(3, 3)),
               {nextId++, cif});
    }
    // The day is handed to the deletion, so the modification date it writes can be compared with a
    // fixed text.
    const QDate hoy(2013, 4, 5);
    const ResultadoBorrado r = BorraImpreso(datos, prompter, kPGR, cif, sol, hoy);
    EXPECT_FALSE(r.error);
    EXPECT_EQ(r.estado, BorradoImpreso::Borrado);
    for (const QString& tabla : formas) {
        SCOPED_TRACE(tabla.toStdString());
        EXPECT_EQ(cuenta(tabla, cif, sol), tabla == QStringLiteral("D00GAN") ? 1 : 0);
        EXPECT_EQ(cuenta(tabla, cif, 2), 1);
    }
    // State and date are joined into one text: the state fell from 1 to 0 and FDE2FECMOD took the
    // day passed in.
    EXPECT_EQ(valor(QStringLiteral("SELECT FDE2ESTPAC || ' ' || FDE2FECMOD FROM D00DE2 WHERE FDE2CIFNIF = ? AND "
                                   "FDE2CODSOL = ?")),
              QVariant(QStringLiteral("0 2013-04-05")));
    // Gone already: nothing more happens.
    const QStringList antes = DbSnapshot::everything(t.db());
    EXPECT_EQ(BorraImpreso(datos, prompter, kPGR, cif, sol, hoy).estado, BorradoImpreso::YaBorrado);
    EXPECT_EQ(DbSnapshot::everything(t.db()), antes);
    // Neither the deletion nor the repeated call asked or told the user anything.
    EXPECT_TRUE(prompter.log.isEmpty());
}

TEST_F(FormulariosGanaderos, DeletingALineFormTakesAllItsLinesAndAClosedApplicationIsRefused)
{
    solicitud({QStringLiteral("FDECSOLS1A")});
    // Three lines, so that one deletion has to take more than a single row; the D00SM2 line after
    // them belongs to another form and must stay.
    for (int n = 1; n <= 3; ++n) fila(QStringLiteral("D00SM1"), {{QStringLiteral("FSM1NUMORD"), n}});
    fila(QStringLiteral("D00SM2"), {{QStringLiteral("FSM2NUMORD"), 1}});

    // State 2 is the closed application. The refusal has to come before any change, which the
    // comparison of the whole database confirms.
    t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = 2"));
    const QStringList antes = DbSnapshot::everything(t.db());
    EXPECT_EQ(BorraImpreso(datos, prompter, kSM1, cif, sol, QDate(2013, 4, 5)).estado, BorradoImpreso::Rechazado);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("La declaración está cerrada")});
    EXPECT_EQ(DbSnapshot::everything(t.db()), antes);

    // With the state back at 0 the same call succeeds, so it was the state alone that blocked it.
    t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = 0"));
    EXPECT_EQ(BorraImpreso(datos, prompter, kSM1, cif, sol, QDate(2013, 4, 5)).estado, BorradoImpreso::Borrado);
    EXPECT_EQ(cuenta(QStringLiteral("D00SM1"), cif, sol), 0);
    EXPECT_EQ(cuenta(QStringLiteral("D00SM2"), cif, sol), 1);
    // The breeds and sub-measure 4 tabs have no form delete.
    EXPECT_EQ(BorraImpreso(datos, prompter, kRazas, cif, sol, QDate(2013, 4, 5)).estado, BorradoImpreso::Rechazado);
    EXPECT_EQ(BorraImpreso(datos, prompter, kSM4, cif, sol, QDate(2013, 4, 5)).estado, BorradoImpreso::Rechazado);
    // None of the refusals above was reported as an error.
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(FormulariosGanaderos, TheChecksEntryRunsTheLivestockRun)
{
    // The entry has to be registered before it can be found and called by its name.
    RegistraEntradas();
    ASSERT_TRUE(EntryPoints::available(kResumen));
    solicitud({QStringLiteral("FDECPRIVNO")});
    // The call keeps a pointer to this object, so it must live until the call has returned.
    NullProgress progreso;
    EntryCall llamada(datos, prompter);
    llamada.progreso = &progreso;
    // The entry receives applicant and application as named properties, not as arguments.
    llamada.propiedades = {{QStringLiteral("CifNif"), cif}, {QStringLiteral("Solicitud"), sol}};
    EXPECT_TRUE(EntryPoints::call(kResumen, llamada));
    // The findings are read from D00ERR as after resumen(), although the run was started through
    // the entry. With a premium flag set and no livestock form stored, these two codes are
    // expected, in this order.
    EXPECT_EQ(codigos(), (QStringList{QStringLiteral("31/9"), QStringLiteral("1400/0")}));
}

}  // namespace
