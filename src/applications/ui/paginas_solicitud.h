#pragma once

#include <QHash>
#include <QString>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace Solicitudes {
class EditorCabecera;
}

// One header page of the application window: its controls by the names the header editor uses. The page shows
// the editor's values and hands every user change to the window.
class PaginaCabecera : public QWidget {
    Q_OBJECT
public:
    explicit PaginaCabecera(QWidget* parent = nullptr);

    QHash<QString, QCheckBox*> casillas;
    QHash<QString, QWidget*> contenedores;
    QHash<QString, QComboBox*> combos;
    QHash<QString, QLineEdit*> lineas;
    QHash<QString, QPlainTextEdit*> memos;
    QHash<QString, QLabel*> etiquetas;  // values the editor computes (lblTipprd, lblTipoSolicitud)
    QLabel* lblSolicitante = nullptr;

    // Shows the editor's values; the page's own signals stay quiet meanwhile.
    void pinta(const Solicitudes::EditorCabecera& editor);

    std::function<void(const QString& control, bool valor)> alMarcar;
    std::function<void(const QString& control, const QString& texto)> alEscribir;
    std::function<void(const QString& combo, int indice)> alElegir;

protected:
    QCheckBox* casilla(const QString& nombre, const QString& texto);
    // A box whose caption is too long for one line: the caption wraps beside it and a click on it ticks the box.
    QWidget* casillaLarga(const QString& nombre, const QString& texto);
    QGroupBox* marco(const QString& nombre, const QString& titulo);
    QComboBox* combo(const QString& nombre, const QStringList& entradas);
    QLineEdit* linea(const QString& nombre);
    QPlainTextEdit* memo(const QString& nombre);
    QLabel* valor(const QString& nombre);
    QLabel* cabecera();

private:
    bool pintando_ = false;
};

// "Ayudas": the aid lines.
class PaginaAyudas : public PaginaCabecera {
    Q_OBJECT
public:
    explicit PaginaAyudas(QWidget* parent = nullptr);
};

// "Otros Datos": documentation, modification data, producer type, entry date, observations.
class PaginaOtrosDatos : public PaginaCabecera {
    Q_OBJECT
public:
    explicit PaginaOtrosDatos(QWidget* parent = nullptr);
    QLineEdit* txtFecPAC = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* txtAlePen = nullptr;
    QLabel* txtNoAlePen = nullptr;
};

// "Ayudas Agroambientales": the sub-measures.
class PaginaAgroambientales : public PaginaCabecera {
    Q_OBJECT
public:
    explicit PaginaAgroambientales(QWidget* parent = nullptr);
};

// "Otros Datos Agroambientales": subrogation, integrated production, certification bodies.
class PaginaOtrosAgroambientales : public PaginaCabecera {
    Q_OBJECT
public:
    explicit PaginaOtrosAgroambientales(QWidget* parent = nullptr);
};
