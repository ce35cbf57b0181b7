#pragma once

#include <QDate>

#include "shell/report/report.h"

class Prompter;
class cClaseDatosADO;
class RejillaImpresa;

// What the two printed forms of an incidence sheet share: the heading (logo, title, campaign, agency file number,
// validation), the DC box of the page footer, the date line and the signer. The print run gives the applicant, the
// sheet and the mode; the forms read the rest themselves, so they always print the sheet as stored.
class ImpresoFicha : public Report {
public:
    QString LetCifNif;
    int LetNumFic = 0;
    QString LetNombreSolicitante;
    int LetNumVal = 0;
    bool LetBorrador = true;
    QString LetDC;
    // The date of the date line; the data object's today when not set.
    QDate fecha;

    // The width the forms are laid out on.
    static constexpr double kAncho = 15700;

protected:
    ImpresoFicha(const QString& nombre, const QString& titulo, cClaseDatosADO& datos, Prompter* prompter);

    // What the forms read of the sheet and the applicant.
    struct DatosFicha {
        QString tipo;
        QString dc;
        QString alegaciones;
        QString documentos;
        QString representante;  // name of the applicant's representative, its parts trimmed, blank-joined
        QString nifRepresentante;
        QVariant expediente;  // the agency file number of the applicant's first diagnosed incidence
    };

    // Heading controls from `y` down: "Nº expediente:" and "Nº Validación:". Returns the next free height.
    double cabecera(double y);
    // The date line and the signer's name at `y` of the report footer.
    void pie(double x, double y);
    // Adds the sub-report control of a grid to the detail.
    void anadeRejilla(const QString& control);
    // Puts a fresh grid into the control, the others hidden.
    void muestraRejilla(const QString& control, std::unique_ptr<RejillaImpresa> rejilla);
    // Controls outside the detail keep their places and widths when the page format is applied.
    void fijaDisposicion();

    // The page format, campaign, file number, validation, the DC box; the sheet's data read into datos().
    void reportStart() override;
    void formatReportFooter() override;
    void reportEnd() override;

    const DatosFicha& ficha() const { return ficha_; }
    // The signer: the representative when his name is not empty, otherwise the applicant.
    QString firmante() const;
    void informa(Error e, const QString& procedimiento);

    cClaseDatosADO& datos_;
    Prompter* prompter_;

private:
    DatosFicha ficha_;
};

// The campaign as the forms print it.
inline const QString kCampanaFicha = QStringLiteral("2013/2014");
