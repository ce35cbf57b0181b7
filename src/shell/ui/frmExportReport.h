#pragma once

#include <QDialog>

#include "shell/text/interaction.h"
#include "shell/report/report_page.h"
#include "shell/ui/save_file.h"

class QPushButton;
class QRadioButton;

// Exports the report shown in the preview to a delimited text or a rich text file.
class frmExportReport : public QDialog {
    Q_OBJECT
public:
    frmExportReport(const ReportDocument& document, Prompter& prompter, SaveFileChooser chooser,
                    QWidget* parent = nullptr);

    QRadioButton* optTexto;
    QRadioButton* optRTF;
    QPushButton* cmdAbrir;
    QPushButton* cmdCerrar;

    void cmdAbrir_Click();
    void done(int result) override;

private:
    const ReportDocument& document_;
    Prompter& prompter_;
    SaveFileChooser chooser_;
};
