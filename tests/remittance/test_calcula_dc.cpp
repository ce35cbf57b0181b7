#include <gtest/gtest.h>

#include "remesa_fixture.h"
#include "remittance/calcula_dc.h"
#include "shell/text/cp1252.h"

namespace {

class CodigoControlBloque : public ::testing::Test, public RemesaFixture {
protected:
    long codigo(const QString& cif = kCif) { return Funciones::CalculaDC(cif, carpeta, nombre); }
    void escribe(const QStringList& l) { ASSERT_FALSE(TextFile::writeLines(ruta, l)); }
    // The complete application's block as written.
    QStringList bloque()
    {
        completa();
        EXPECT_TRUE(exporta());
        return lineas();
    }
};

// The code as the rule says, worked out here: DG0 49-833, DG7 49-331, PGR 31-94, VN0 29-69, no ERR, ALE, IMP, ADI or
// I38, every other record from 29 to its end; h = (h * 31 + byte) mod 100000 over the upper-cased characters.
long codigoEsperado(const QStringList& bloque)
{
    long h = 0;
    for (const QString& linea : bloque.mid(1)) {
        const QString l = Cp1252::toUpper(linea);
        const QString tipo = l.left(3);
        if (QStringList{"ERR", "ALE", "IMP", "ADI", "I38"}.contains(tipo)) continue;
        const int desde = tipo == "DG0" || tipo == "DG7" ? 49 : tipo == "PGR" ? 31 : 29;
        const int hasta = tipo == "DG0"   ? 833
                          : tipo == "DG7" ? 331
                          : tipo == "PGR" ? 94
                          : tipo == "VN0" ? 69
                                          : int(l.size());
        for (const QChar c : l.mid(desde - 1, hasta - desde + 1)) h = (h * 31 + Cp1252::byteOf(c)) % 100000;
    }
    return h;
}

TEST_F(CodigoControlBloque, ElCodigoSigueLaRegla)
{
    const QStringList b = bloque();
    ASSERT_GT(b.size(), 30);
    const long c = codigo();
    EXPECT_EQ(c, codigoEsperado(b));
    EXPECT_GE(c, 0);
    // The same application written again gives the same lines and the same code.
    vacia();
    ASSERT_TRUE(exporta());
    EXPECT_EQ(lineas(), b);
    EXPECT_EQ(codigo(), c);
}

TEST_F(CodigoControlBloque, LoQueNoCuentaNoLoCambia)
{
    const QStringList b = bloque();
    const long c = codigo();
    const auto conCambio = [&](const std::function<void(QStringList&)>& cambia) {
        QStringList l = b;
        cambia(l);
        escribe(l);
        return codigo();
    };
    const auto indice = [&](const char* tipo) {
        for (int i = 0; i < b.size(); ++i)
            if (b[i].startsWith(QLatin1String(tipo))) return i;
        return -1;
    };
    // Lines that do not count, added, removed or edited.
    EXPECT_EQ(conCambio([&](QStringList& l) { l.removeAt(indice("ERR")); }), c);
    EXPECT_EQ(conCambio([&](QStringList& l) { l.removeAt(indice("IMP")); }), c);
    EXPECT_EQ(conCambio([&](QStringList& l) { l.insert(indice("ALE"), l[indice("ALE")]); }), c);
    EXPECT_EQ(conCambio([&](QStringList& l) { l[indice("ADI")].replace(30, 5, "XXXXX"); }), c);
    EXPECT_EQ(conCambio([&](QStringList& l) { l[indice("I38")].replace(28, 20, QString(20, QLatin1Char('9'))); }), c);
    // DG0 before 49 and after 833, its code place included; letter case anywhere.
    EXPECT_EQ(conCambio([&](QStringList& l) { l[indice("DG0")].replace(9, 7, "9999999"); }), c);
    EXPECT_EQ(conCambio([&](QStringList& l) { l[indice("DG0")].replace(839, 5, "54321"); }), c);
    EXPECT_EQ(conCambio([&](QStringList& l) { l[indice("DG0")].replace(851, 10, "XXXXXXXXXX"); }), c);
    EXPECT_EQ(conCambio([&](QStringList& l) {
                  for (QString& linea : l) linea = Cp1252::toUpper(linea);
              }),
              c);
    EXPECT_EQ(conCambio([&](QStringList& l) { l[0] = l[0].toLower(); }), c);
    // What counts does change it.
    EXPECT_NE(conCambio([&](QStringList& l) { l[indice("DG0")].replace(48, 1, "1"); }), c);
    EXPECT_NE(conCambio([&](QStringList& l) { l[indice("DG0")].replace(832, 1, "X"); }), c);
    EXPECT_NE(conCambio([&](QStringList& l) { l[indice("PGR")].replace(30, 1, "N"); }), c);
}

TEST_F(CodigoControlBloque, PrimerBloqueYUltimaLinea)
{
    escribe({"*87654321X", "DER0300000000 87654321X000000SNNNN0000000 000000          ", "*12345678Z",
             "DER030004321 12345678Z000000SNNNN0000100 000000          ", "*12345678Z",
             "DER030004321 12345678Z000000NNNNN0000000 000000          "});
    const long primero = codigo();
    EXPECT_EQ(primero, codigoEsperado({"*", "DER030004321 12345678Z000000SNNNN0000100 000000          "}));
    EXPECT_NE(primero, codigoEsperado({"*", "DER030004321 12345678Z000000NNNNN0000000 000000          "}));
    // From the file's start the first line is the other applicant's.
    EXPECT_EQ(Funciones::CalculaDC(kCif, carpeta, nombre, 0), Funciones::kDCSinBloque);
    // A block whose only record is the file's last line counts.
    escribe({"*12345678Z", "CER030004321 12345678Z000000SN  000000                    "});
    EXPECT_EQ(codigo(), codigoEsperado({"*", "CER030004321 12345678Z000000SN  000000                    "}));
}

TEST_F(CodigoControlBloque, DesdeUnaPosicionConocida)
{
    // Three applications of three applicants in one file, the run remembering where each began.
    QList<qint64> inicios;
    QList<long> codigos;
    const QStringList cifs{"11111111H", "22222222J", "33333333P"};
    for (const QString& cif : cifs) {
        solicitante(cif, {{"FSOLNUMEXP", QStringLiteral("12")}});
        solicitud(cif, 1);
        paginas({{"FIMPNDG", 1}, {"FIMPNDER", 1}}, cif, 1);
        inicios << QFileInfo(ruta).size();
        ASSERT_TRUE(exporta(cif, 1));
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const long desdeInicio = Funciones::CalculaDC(cifs[i], carpeta, nombre);
        EXPECT_GE(desdeInicio, 0);
        EXPECT_EQ(Funciones::CalculaDC(cifs[i], carpeta, nombre, inicios[i]), desdeInicio);
        codigos << desdeInicio;
    }
    EXPECT_NE(codigos[0], codigos[1]);
    // A position that is not the applicant's "*" line.
    EXPECT_EQ(Funciones::CalculaDC(cifs[2], carpeta, nombre, inicios[1]), Funciones::kDCSinBloque);
    EXPECT_EQ(Funciones::CalculaDC(cifs[2], carpeta, nombre, inicios[2] + 3), Funciones::kDCSinBloque);
    EXPECT_EQ(Funciones::CalculaDC(cifs[2], carpeta, nombre, QFileInfo(ruta).size()), Funciones::kDCSinBloque);
}

TEST_F(CodigoControlBloque, CadaFalloEsNegativo)
{
    escribe({"*12345678Z", "DER", "*87654321X"});
    EXPECT_EQ(Funciones::CalculaDC(QStringLiteral("1234 678Z"), QStringLiteral("/no/existe"), nombre),
              Funciones::kDCCifNifIncorrecto);
    EXPECT_EQ(Funciones::CalculaDC(QStringLiteral("1234-678Z"), carpeta, nombre), Funciones::kDCCifNifIncorrecto);
    EXPECT_EQ(Funciones::CalculaDC(QStringLiteral("1234Ñ678Z"), carpeta, nombre), Funciones::kDCCifNifIncorrecto);
    EXPECT_EQ(Funciones::CalculaDC(kCif, carpeta, QStringLiteral("OTRO.ANE")), Funciones::kDCSinFichero);
    EXPECT_EQ(codigo(QStringLiteral("99999999R")), Funciones::kDCSinBloque);
    EXPECT_EQ(codigo(), Funciones::kDCSinBloque);                             // its first record has three characters
    EXPECT_EQ(codigo(QStringLiteral("87654321X")), Funciones::kDCSinBloque);  // no record after its "*" line
    // A lower-case CIF/NIF is the same applicant.
    escribe({"*12345678Z", "DER030004321 12345678Z000000SNNNN0000100 000000          "});
    EXPECT_EQ(codigo(QStringLiteral("12345678z")), codigo());

    // A read that fails after the block was found.
    QStringList l{"*12345678Z", "DER030004321 12345678Z000000SNNNN0000100 000000          ", "RAS..."};
    int leidas = 0;
    const auto lee = [&](QString& linea) {
        if (leidas == 2) return TextFile::Reader::Status::Failed;
        linea = l[leidas++];
        return TextFile::Reader::Status::Line;
    };
    EXPECT_EQ(Funciones::CodigoDeBloque(kCif, lee, false, Funciones::ColumnasDCSolicitud), Funciones::kDCErrorLectura);
}

}  // namespace
