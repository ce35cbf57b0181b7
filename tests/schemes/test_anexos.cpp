/*
 * Saves, reads and deletes two annexes of one applicant, a bank certificate in D00CBN and a crop
 * commitment in D00CNL, with no window involved. The tests go through the fixture's data object
 * and fake prompter, then look at the tables with their own SQL, so a save is judged apart from
 * the matching read. A refused save reports the position of the empty field, and the prompter's
 * log holds the message. That log is shared by the steps of a test, so it is cleared before an
 * exact comparison of texts.
 */
#include "schemes/anexos.h"
#include "schemes/complementarias_fixture.h"
#include "schemes/guardar_complementaria.h"

using namespace Complementarias;

namespace {

class AnexosSolicitante : public ComplementariasFixture {
protected:
    static CertificadoBancario certificado()
    {
        return {QStringLiteral("OFICINA CENTRAL"), QStringLiteral("09"), QStringLiteral("003"),
                QStringLiteral("MARTA DÍAZ"), QStringLiteral("DIRECTORA")};
    }
    // Gives the row count, a bar and the rows' fields. With no rows group_concat is NULL and would
    // turn the whole text NULL, so ifnull makes it "0|".
    QString filasCertificado()
    {
        return t
            .scalar(
                QStringLiteral(
                    "SELECT count(*) || '|' || ifnull(group_concat(FCBNNOMSUC || ',' || "
                    "FCBNCODPRV || ',' || FCBNCODMUN || ',' || FCBNRESPON || ',' || FCBNCARGO), '') FROM D00CBN WHERE "
                    "FCBNCIFNIF=?"),
                {kPersona})
            .toString();
    }
};

}  // namespace

TEST_F(AnexosSolicitante, TheCertificateChecksItsFieldsInOrderThenKeepsOneRowForTheApplicant)
{
    const QStringList etiquetas{QStringLiteral("Sucursal"), QStringLiteral("Provincia"), QStringLiteral("Municipio"),
                                QStringLiteral("Nombre responsable"), QStringLiteral("Cargo")};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        CertificadoBancario c = certificado();
        // The order here is the order of the labels and of campoVacio, so index 3 must stay the
        // responsible person in all three. The pointers aim into this turn's copy.
        QString* campos[] = {&c.sucursal, &c.provincia, &c.municipio, &c.responsable, &c.cargo};
        // This field and every later one empty: the first is named.
        for (int j = i; j < 5; ++j) campos[j]->clear();
        prompter.log.clear();
        const GuardadoAnexo g = GuardaCertificado(datos, prompter, kPersona, c);
        EXPECT_FALSE(g.guardado);
        EXPECT_EQ(g.campoVacio, i);
        EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("El campo ") + etiquetas[i] +
                                                QStringLiteral(" es obligatorio. Debe rellenarlo")});
    }
    // The five refusals above left no row behind.
    EXPECT_EQ(filasCertificado(), QStringLiteral("0|"));
    const QString antes = sello(kPersona, 1);
    ASSERT_TRUE(GuardaCertificado(datos, prompter, kPersona, certificado()).guardado);
    // The second save changes one field. A count of 1 with the new post shows that it replaced the
    // first row.
    CertificadoBancario c = certificado();
    c.cargo = QStringLiteral("INTERVENTOR");
    ASSERT_TRUE(GuardaCertificado(datos, prompter, kPersona, c).guardado);
    EXPECT_EQ(filasCertificado(), QStringLiteral("1|OFICINA CENTRAL,09,003,MARTA DÍAZ,INTERVENTOR"));
    // Not application content: the application is not stamped.
    EXPECT_EQ(sello(kPersona, 1), antes);
    CertificadoBancario leido;
    CuentaCertificado cuenta;
    Error e;
    ASSERT_TRUE(LeeCertificado(datos, kPersona, leido, cuenta, e));
    EXPECT_EQ(leido.responsable, QStringLiteral("MARTA DÍAZ"));
    EXPECT_EQ(cuenta.cuenta, QStringLiteral("0001   0002   05   0000000001"));
    // Without an account the certificate still reads, with no account.
    EXPECT_FALSE(TieneCuentaBancaria(datos, OficinaImpresion::kGanadero, e));
    EXPECT_TRUE(TieneCuentaBancaria(datos, kPersona, e));
    // False without an error means that nothing was read. The account variable still held the
    // other applicant's number, so the empty text shows that the call resets it.
    EXPECT_FALSE(LeeCertificado(datos, OficinaImpresion::kGanadero, leido, cuenta, e));
    EXPECT_EQ(cuenta.cuenta, QString());
    EXPECT_FALSE(e);
}

TEST_F(AnexosSolicitante, TheCommitmentRefusesAnAreaOfZeroAndStoresTheDecimal)
{
    // Only the area is unfit, and it is the second field, hence campoVacio 1.
    CompromisoNoAlimentario c{QStringLiteral("COLZA"), 0, QStringLiteral("ANUAL"), QStringLiteral("UNA"), {}};
    GuardadoAnexo g = GuardaCompromiso(datos, prompter, kPersona, QStringLiteral("PÉREZ GIL ANA"), c);
    EXPECT_FALSE(g.guardado);
    EXPECT_EQ(g.campoVacio, 1);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("El campo Superficie es obligatorio. Debe rellenarlo")});
    c.superficie = 12.5;
    ASSERT_TRUE(GuardaCompromiso(datos, prompter, kPersona, QStringLiteral("PÉREZ GIL ANA"), c).guardado);
    // typeof shows that 12.5 is kept as a number and not as text. The trailing space comes from
    // remarks stored as an empty text, since NULL would print "null".
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT typeof(FCNLSUPERF) || ' ' || FCNLSUPERF || ' ' || FCNLNOMBRE || ' ' || "
                                      "ifnull(FCNLOBSERV, 'null') FROM D00CNL")),
              QVariant(QStringLiteral("real 12.5 PÉREZ GIL ANA ")));
    CompromisoNoAlimentario leido;
    Error e;
    ASSERT_TRUE(LeeCompromiso(datos, kPersona, leido, e));
    EXPECT_EQ(leido.superficie, 12.5);
}

TEST_F(AnexosSolicitante, DeletingAsksAndAnAnnexGoneMeanwhileIsSaid)
{
    ASSERT_TRUE(GuardaCertificado(datos, prompter, kPersona, certificado()).guardado);
    Error e;
    prompter.log.clear();
    // No answer is queued, and the delete does not go ahead without a Yes.
    EXPECT_FALSE(BorraAnexo(datos, prompter, Anexo::Certificado, kPersona, e));
    EXPECT_EQ(filasCertificado().left(2), QStringLiteral("1|"));
    // One Yes for each of the next two calls: the first removes the row, the second finds none,
    // says so and still returns true.
    prompter.answers = {Answer::Yes, Answer::Yes};
    EXPECT_TRUE(BorraAnexo(datos, prompter, Anexo::Certificado, kPersona, e));
    EXPECT_EQ(filasCertificado(), QStringLiteral("0|"));
    EXPECT_TRUE(BorraAnexo(datos, prompter, Anexo::Certificado, kPersona, e));
    EXPECT_EQ(prompter.texts(), (QStringList{kBorrarRegistro, kBorrarRegistro, kBorrarRegistro, kBorradoPorOtro}));
    EXPECT_EQ(prompter.log.first().icon, Icon::Warning);
    EXPECT_EQ(prompter.log.last().icon, Icon::Information);
    EXPECT_FALSE(e);
}
