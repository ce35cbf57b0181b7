/*
 * Checks the codes of people, companies, bank accounts, animals, holdings and entities by
 * recomputing control characters, by testing their shape, or by looking for a reference row
 * through cClaseDatosADO. The arithmetic helpers count on digits that the checks have already
 * tested. A refusal answers false and is told through the prompter unless silenced. The look-ups
 * clear the caller's error first and leave it set after a failed read, except
 * CompruebaCodigoValor, which reports the failure itself.
 */
#include "shell/db/funciones_codigos.h"

#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_formularios.h"
#include "shell/text/funciones_texto.h"
#include "shell/text/interaction.h"

namespace Funciones {

namespace {

const QString kLetrasCif = QStringLiteral("ABCDEFGHJNPQRSUVW");
const QString kLetrasEspeciales = QStringLiteral("KLMXYZ");
// The position is the remainder modulo 23, so the order of the letters matters: 12345678 leaves 14
// and takes Z.
const QString kLetrasNif = QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE");
const QString kCrLfCodigos = QStringLiteral("\r\n");

// The splitting of a CIF/NIF knows the 26 plain letters only (no Ñ).
bool esLetraSimple(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); }
bool esCifra(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// An empty text answers true, so callers that need digits also test the length.
bool todoCifras(const QString& s)
{
    for (const QChar c : s)
        if (!esCifra(c)) return false;
    return true;
}

int cifra(QChar c) { return c.unicode() - '0'; }

// The number that a digit text spells, modulo 23, whatever its length.
int restoEntre23(const QString& digitos)
{
    // Reducing at each step keeps r at 22 or less, so a text of any length cannot overflow the
    // int.
    int r = 0;
    for (const QChar c : digitos) r = (r * 10 + cifra(c)) % 23;
    return r;
}

void muestra(Prompter* prompter, bool silencioso, const QString& texto, Icon icono = Icon::Critical)
{
    if (!silencioso && prompter) prompter->message(texto, icono);
}

// The CCC control digit of ten digits; -1 when the text is not exactly ten digits.
int digitoControlCcc(const QString& diez)
{
    // One weight per position from the left. For 0012341234 the sum is 131, the remainder of 11 is
    // 10 and the digit is 11 - 10 = 1.
    static constexpr int kPesos[10] = {1, 2, 4, 8, 5, 10, 9, 7, 3, 6};
    if (diez.size() != 10 || !todoCifras(diez)) return -1;
    int suma = 0;
    for (int i = 0; i < 10; ++i) suma += cifra(diez.at(i)) * kPesos[i];
    const int r = suma % 11;
    // Remainders 0 and 1 stand as they are, since 11 - r would give the two-figure 11 and 10.
    return r <= 1 ? r : 11 - r;
}

// The account number read as a number: blanks around it and leading zeros dropped; empty reads as 0.
QString comoNumero(const QString& texto)
{
    QString t = texto.trimmed();
    // The loop stops before the last character, so 000 becomes 0. For an empty text size() - 1 is
    // -1, and the signed index never enters it.
    qsizetype i = 0;
    while (i < t.size() - 1 && t.at(i) == QLatin1Char('0')) ++i;
    t = t.mid(i);
    return t.isEmpty() ? QStringLiteral("0") : t;
}

// Pads but does not cut: a bank of five characters makes the text longer than ten, and
// digitoControlCcc then answers -1.
QString ceros(const QString& texto, int ancho) { return texto.trimmed().rightJustified(ancho, QLatin1Char('0')); }

// The check digit (character 4) of a national ear tag "ES" + 12 digits.
bool controlCrotalCorrecto(const QString& crotal)
{
    const auto d = [&](int posicion) { return cifra(crotal.at(posicion - 1)); };
    int control;
    // Characters 7 to 10 choose between two sums. ES000101001234 has 0100 there: 48 plus the
    // digits of 0101001234 gives 60, so the control is 0.
    if (crotal.mid(6, 4).toInt() < 200) {
        int suma = 48;
        for (int k = 5; k <= 14; ++k) suma += d(k);
        control = suma % 10;
    } else {
        // From 200 on, the digits at 5 to 13 weigh 1 to 9 and the last one weighs 1.
        // ES040102001234 gives 2 + 8 + 7 + 16 + 27 + 4 = 64, so the control is 4.
        int suma = d(14);
        for (int k = 5; k <= 13; ++k) suma += d(k) * (k - 4);
        control = suma % 10;
    }
    return control == d(4);
}

// Foreign tags are taken on their country prefix and length alone.
bool crotalExtranjero(const QString& crotal)
{
    // The number in each name is a length to be exceeded, prefix included: FR needs at least 12
    // characters. There is no upper limit, and a prefix in none of the lists is refused.
    static const QStringList kMas11 = {"FR", "IT", "LU", "UK", "IE", "EL", "FI", "SE", "EE", "HU", "LV", "PL", "RO"};
    static const QStringList kMas10 = {"BE", "NL", "PT", "DK", "AT", "SK", "CZ"};
    static const QStringList kMas9 = {"DE", "SI", "LT"};
    const QString prefijo = crotal.left(2);
    if (kMas11.contains(prefijo)) return crotal.size() > 11;
    if (kMas10.contains(prefijo)) return crotal.size() > 10;
    if (kMas9.contains(prefijo)) return crotal.size() > 9;
    return false;
}

// Two digits as a number; 0 when they are not digits.
int numeroDosCifras(const QString& texto) { return texto.size() == 2 && todoCifras(texto) ? texto.toInt() : 0; }

}  // namespace

bool CompruebaCifEmpresa(const QString& cif, Prompter& prompter)
{
    if (cif.isEmpty()) return true;
    bool esCif = false;
    if (!CompruebaCifNif(cif, esCif, false, true, &prompter)) return false;
    if (esCif) return true;
    prompter.message(kNIFNoCIF, Icon::Critical);
    return false;
}

// Only the first seven digits count, so a text that already carries its control as the eighth can
// be passed whole. For 1234567 the second, fourth and sixth digits add 12 and the doubled others 2
// + 6 + 1 + 5 = 14; the total 26 gives 10 - 6 = 4.
QString DigitoControlCif(const QString& digitos)
{
    if (digitos.size() < 7) return {};
    if (!todoCifras(digitos)) return {};
    const auto doble = [](int d) { return 2 * d < 10 ? 2 * d : 1 + (2 * d) % 10; };
    int s = cifra(digitos.at(1)) + cifra(digitos.at(3)) + cifra(digitos.at(5));
    for (int i : {0, 2, 4, 6}) s += doble(cifra(digitos.at(i)));
    const int control = 10 - s % 10;
    return QString::number(control == 10 ? 0 : control);
}

// Splits the code into an optional first letter, the digits and an optional last letter, and
// gathers the reasons for refusal in motivos; none means valid. esCif follows the first letter
// alone, so it can be true for a refused code.
bool CompruebaCifNif(const QString& cifNif, bool& esCif, bool silencioso, bool permitirVacio, Prompter* prompter)
{
    if (cifNif.isEmpty()) return permitirVacio;
    esCif = false;

    // Blanks are refused at the front and inside; trailing ones are ignored.
    const QString sinFinal = [&] {
        qsizetype n = cifNif.size();
        while (n > 0 && cifNif.at(n - 1) == QLatin1Char(' ')) --n;
        return cifNif.left(n);
    }();
    if (sinFinal.isEmpty() || sinFinal.contains(QLatin1Char(' '))) {
        muestra(prompter, silencioso, QStringLiteral("No deben introducirse espacios en blanco en el CIF/NIF"));
        return false;
    }

    // Only blanks are trimmed: a tab or a line break is a character of the code, and refused as one. What is left
    // here is never empty, as a text of blanks alone starts with one.
    const QString t = sinFinal.toUpper();
    const QChar primero = t.front();
    const QChar ultimo = t.back();
    QString motivos;
    bool sinClasificar = false;
    bool letraInicial = false;
    QString digitos;
    QChar control;  // null: none

    if (esLetraSimple(primero)) {
        letraInicial = true;
        if (kLetrasCif.contains(primero)) {
            esCif = true;
        } else if (!kLetrasEspeciales.contains(primero)) {
            motivos += QStringLiteral("* Primer carácter [") + primero + QStringLiteral("] no corresponde a") +
                       kCrLfCodigos + QStringLiteral("  una clave de forma jurídica ni clase de Entidad.");
            sinClasificar = true;
        }
        if (esLetraSimple(ultimo)) {
            control = ultimo;
            // A single letter is first and last at once: it becomes the control, digitos stays
            // empty and the length tests below refuse it.
            if (t.size() > 1) {
                digitos = t.mid(1, t.size() - 2);
                // An NIE's Y and Z count as 1 and 2 in front of the number.
                if (primero == QLatin1Char('Y'))
                    digitos.prepend(QLatin1Char('1'));
                else if (primero == QLatin1Char('Z'))
                    digitos.prepend(QLatin1Char('2'));
            }
        } else {
            digitos = t.mid(1);
        }
    } else if (esLetraSimple(ultimo)) {
        control = ultimo;
        digitos = t.chopped(1);
    } else {
        digitos = t;
    }

    if (!todoCifras(digitos)) {
        motivos += QStringLiteral("* Existir caracteres intermedios (no numéricos)");
        sinClasificar = true;
    } else {
        const QString kNoAlgoritmo = QStringLiteral("* No cumplir el algoritmo.");
        const QString kSinControl = QStringLiteral("* Carecer de último dígito de control.");
        if (letraInicial) {
            if (esCif && control.isNull()) {
                // Without a final letter the control is the eighth digit: A12345674 passes, as
                // DigitoControlCif gets 4 from the first seven.
                if (digitos.size() == 8) {
                    if (DigitoControlCif(digitos) != digitos.at(7)) motivos += kNoAlgoritmo;
                } else {
                    motivos += QStringLiteral("* El CIF no tiene 8 dígitos.");
                }
            } else if (esCif) {
                if (digitos.size() != 7) motivos += QStringLiteral("* El CIF no tiene 7 dígitos.");
            } else {
                if (control.isNull()) {
                    motivos += kSinControl;
                    control = QLatin1Char('-');  // never matches
                }
                // Y and Z have gained a digit in front, so Y1234567X arrives here with eight
                // digits and X1234567L with seven.
                if (digitos.size() != 7 && digitos.size() != 8)
                    motivos += QStringLiteral("* El NIF no tiene 7 dígitos.");
            }
        }

        if (!control.isNull()) {
            if (esCif) {
                const QString d = DigitoControlCif(digitos);
                QChar esperada;
                // The control digit as a letter: 1 to 9 are A to I, and 0 is J. With fewer than
                // seven digits esperada stays null and the code is refused.
                if (!d.isEmpty()) esperada = d == QLatin1String("0") ? QLatin1Char('J') : QChar(64 + d.toInt());
                if (esperada.isNull() || esperada != control) motivos += kNoAlgoritmo;
            } else {
                // X1234567L is checked on 1234567, which leaves 19 and takes L; Y1234567X on
                // 11234567, which leaves 10 and takes X.
                const QChar esperada = kLetrasNif.at(restoEntre23(digitos));
                if (esperada != control)
                    motivos += kNoAlgoritmo;
                else if (!letraInicial && digitos.size() != 8)
                    motivos += QStringLiteral("* El NIF no tiene 8 dígitos.");
            }
        } else if (!letraInicial) {
            motivos += kSinControl;
        }
    }

    if (motivos.isEmpty()) return true;
    // Unclassified wins over esCif: A12B4567 is named CIF/NIF although esCif is true.
    const QString clase = sinClasificar ? QStringLiteral("CIF/NIF")
                          : esCif       ? QStringLiteral("CIF")
                                        : QStringLiteral("NIF");
    muestra(prompter, silencioso,
            clase + QStringLiteral(" (") + t + QStringLiteral(") no parece correcto, debido a:") + kCrLfCodigos +
                motivos);
    return false;
}

bool CompruebaCuentaBancaria(const QString& banco, const QString& sucursal, const QString& digitoControl,
                             const QString& cuenta, bool aceptarErrores, bool silencioso, Prompter* prompter)
{
    // The first control digit covers bank and branch, with 00 in front to make ten digits; the
    // second covers the account number alone.
    const int primero = digitoControlCcc(QStringLiteral("00") + ceros(banco, 4) + ceros(sucursal, 4));
    const int segundo = digitoControlCcc(ceros(comoNumero(cuenta), 10));
    // A missing or non-digit control character matches nothing.
    const auto leido = [](const QString& dc, bool alFinal) {
        // -2 equals neither a computed digit, 0 to 9, nor the -1 of digitoControlCcc.
        if (dc.isEmpty()) return -2;
        const QChar c = alFinal ? dc.back() : dc.front();
        return esCifra(c) ? cifra(c) : -2;
    };

    QString mensaje;
    if (primero < 0 || primero != leido(digitoControl, false))
        mensaje += QStringLiteral("Número de cuenta incorrecto.") + kCrLfCodigos +
                   QStringLiteral("Banco y sucursal no cumplen el algoritmo.") + kCrLfCodigos + kCrLfCodigos;
    if (segundo < 0 || segundo != leido(digitoControl, true))
        mensaje += QStringLiteral("Código de cuenta incorrecto.") + kCrLfCodigos +
                   QStringLiteral("Número de cuenta no cumple el algoritmo.") + kCrLfCodigos + kCrLfCodigos;
    if (mensaje.isEmpty()) return true;
    // With nobody to ask, aceptarErrores is the answer; with a prompter it only gives the user the
    // choice of accepting.
    if (silencioso || !prompter) return aceptarErrores;
    if (!aceptarErrores) {
        prompter->message(mensaje, Icon::Critical);
        return false;
    }
    return prompter->ask(mensaje, Buttons::OkCancel, Answer::Ok, Icon::Critical) == Answer::Ok;
}

bool CoincideFormato(const QString& texto, const QString& formato)
{
    if (texto.size() != formato.size()) return false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        // 9, A and B cannot stand for themselves in a format, while the E and S of ESBA9999AA
        // match literally.
        switch (formato.at(i).unicode()) {
        case '9':
            if (!EsDigito(c)) return false;
            break;
        case 'A':
            if (!EsLetra(c)) return false;
            break;
        case 'B':
            if (!EsLetra(c) && c != QLatin1Char(' ')) return false;
            break;
        default:
            if (c != formato.at(i)) return false;
        }
    }
    return true;
}

// Trims and rewrites the tag first, then tries the national, provincial and foreign forms:
// 08401020012344 becomes ES040102001234. The caller's text changes even when the answer is false.
// Blanks alone are refused even with permitirVacio, because emptiness is tested before trimming.
bool CompruebaCrotal(cClaseDatosADO& datos, QString& crotal, bool permitirVacio, bool silencioso, Prompter* prompter,
                     Error& error)
{
    error = {};
    if (crotal.isEmpty() && permitirVacio) return true;
    while (crotal.endsWith(QLatin1Char(' '))) crotal.chop(1);
    // The numeric form carries the check digit last.
    if (crotal.size() == 14 && crotal.startsWith(QLatin1String("084")) && todoCifras(crotal))
        crotal = QStringLiteral("ES0") + crotal.at(13) + crotal.mid(3, 10);

    bool valido = false;
    if (crotal.startsWith(QLatin1String("ES")) && crotal.size() == 14) {
        // The digits are tested first because controlCrotalCorrecto reads these characters as
        // numbers.
        valido = todoCifras(crotal.mid(2)) && controlCrotalCorrecto(crotal);
    } else {
        // Old provincial forms: the province registration letters, a one-letter province after a blank.
        QString letras;
        // Both forms must give the same two-character key: the B of this format admits a blank
        // before a one-letter province, and the shorter form below gets that blank put in front.
        if (CoincideFormato(crotal, QStringLiteral("ESBA9999AA")))
            letras = crotal.mid(2, 2);
        else if (CoincideFormato(crotal, QStringLiteral("ESA9999AA")))
            letras = QStringLiteral(" ") + crotal.mid(2, 1);
        if (!letras.isEmpty()) {
            valido = datos.LeerFila(QStringLiteral("M00CEX"), QStringLiteral("fCEXMatricula = ?"), {letras}, error);
            // A failed read says nothing about the tag, so it leaves before the message.
            if (error) return false;
        } else {
            valido = crotalExtranjero(crotal);
        }
    }
    if (!valido) muestra(prompter, silencioso, QStringLiteral("El crotal introducido es incorrecto"));
    return valido;
}

bool ValidaCodigoExplotacion(cClaseDatosADO& datos, const QString& codigo, bool permitirVacio, Prompter* prompter,
                             Error& error)
{
    error = {};
    if (codigo.isEmpty() && permitirVacio) return true;
    const auto falla = [&](const QString& texto) {
        muestra(prompter, false, texto);
        return false;
    };
    if (codigo.size() != 14) return falla(QStringLiteral("El código de la explotación debe tener 14 caracteres"));
    if (!codigo.startsWith(QLatin1String("ES")))
        return falla(QStringLiteral("El código no corresponde al formato SIMOGAN (ES+ 12 dígitos)"));
    // Characters that are not digits read as 0, fall outside 1 to 52 and get the same message as
    // an unknown province.
    const int provincia = numeroDosCifras(codigo.mid(2, 2));
    if (provincia < 1 || provincia > 52) return falla(QStringLiteral("El código de provincia no existe"));
    // Characters 3-4 are the province and 5-7 the municipality. The municipality is not tested for
    // digits: a wrong one simply finds no row.
    const bool municipio = datos.LeerFila(QStringLiteral("M00MUN"), QStringLiteral("FMUNCODPRV = ? AND FMUNCODMUN = ?"),
                                          {codigo.mid(2, 2), codigo.mid(4, 3)}, error);
    if (error) return false;
    if (!municipio) return falla(QStringLiteral("El código del municipio no existe"));
    if (!todoCifras(codigo.right(7)))
        return falla(QStringLiteral("Las 7 últimas posiciones del código deben ser valores numéricos "));
    return true;
}

bool CompruebaProvinciaExplotacion(cClaseDatosADO& datos, const QString& codigo, bool permitirVacio, Prompter* prompter,
                                   Error& error)
{
    error = {};
    if (codigo.isEmpty() && permitirVacio) return true;
    const QString t = codigo.trimmed();
    if (t.size() < 5) {
        muestra(prompter, false, QStringLiteral("La longitud del código de la explotación es incorrecta"));
        return false;
    }
    // The letters are characters 4 and 5, hence the minimum length tested above.
    const bool hallada =
        datos.LeerFila(QStringLiteral("M00CEX"), QStringLiteral("fCEXMatricula = ?"), {t.mid(3, 2)}, error);
    if (error) return false;
    if (!hallada) {
        muestra(prompter, false, QStringLiteral("La provincia del código de explotación es incorrecta"));
        return false;
    }
    // A code that ends at the province letters only brings a notice; it still passes.
    if (t.size() == 5)
        muestra(prompter, false, QStringLiteral("El código de la explotación puede ser incorrecto"), Icon::Information);
    return true;
}

bool CompruebaCodigoEntidad(cClaseDatosADO& datos, const QString& codigo, bool permitirVacio, bool silencioso,
                            Prompter* prompter, Error& error)
{
    error = {};
    if (codigo.isEmpty() && permitirVacio) return true;
    bool valido = datos.LeerFila(QStringLiteral("M00NEN"), QStringLiteral("FNENCODIGO = ?"), {codigo.mid(3, 2)}, error);
    // A collaborating entity needs its office and its province; the two rows need not be the same.
    if (!error && valido && codigo.startsWith(QLatin1Char('2'))) {
        // The code is cut by position: for 228001234 the look-up above uses 00, this one 001234
        // and the next one 028.
        valido = datos.LeerFila(QStringLiteral("M00CEC"), QStringLiteral("FCECCOLABO = ?"), {codigo.mid(3, 6)}, error);
        if (!error && valido)
            valido = datos.LeerFila(QStringLiteral("M00CEC"), QStringLiteral("FCECCODPRV = ?"),
                                    {QStringLiteral("0") + codigo.mid(1, 2)}, error);
    }
    if (error) return false;
    if (!valido) muestra(prompter, silencioso, QStringLiteral("Código de entidad incorrecto"));
    return valido;
}

bool CompruebaCodigoValor(cClaseDatosADO& datos, Prompter& prompter, const QString& ventana, const QString& tag,
                          const QString& campo, QString& valor, int longitud,
                          const std::function<QString(const QString&)>& hermano, QString* descripcion)
{
    if (valor.size() < longitud) valor = RellenaCerosTexto(valor, longitud);
    const auto consulta = PreparaConsultaCodigo(tag, campo, valor, hermano);
    // Without a query there is nothing to check and the code passes; a query without a table fails
    // with no message.
    if (!consulta) return true;
    if (consulta->tabla.isEmpty()) return false;
    Error e;
    const bool encontrado = datos.LeerFila(consulta->tabla, consulta->condicion, consulta->valores, e);
    if (e) {
        prompter.reportError(e.at(ventana, QStringLiteral("CompruebaCodigo ") + campo));
        return false;
    }
    if (encontrado) {
        // Reads the row that LeerFila has just left in the table's buffer, so no other read of
        // that table may come in between.
        if (descripcion)
            *descripcion = datos.Campo(consulta->tabla, ColumnaDescripcion(consulta->etiquetaDescripcion)).toString();
        return true;
    }
    // The look-up runs for an empty code too. When it finds nothing the code passes, and the
    // description is cleared so that none from an earlier code remains.
    if (!valor.isEmpty()) {
        prompter.message(kCodigoInexistente, Icon::Critical);
        return false;
    }
    if (descripcion) descripcion->clear();
    return true;
}

}  // namespace Funciones
