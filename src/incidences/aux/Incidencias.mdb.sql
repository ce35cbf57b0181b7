-- The agency's incidences database, delivered empty beside the application database; the agency's copy replaces
-- it. Applicants' CIF/NIF are stored scrambled, as bytes.

-- SIGPAC reference changes: one row per piece of a previous-campaign enclosure in the current SIGPAC.
CREATE TABLE ConvSigPac (
    PROV_A TEXT,
    MUN_A TEXT,
    POL_A INTEGER,
    PARC_A INTEGER,
    RECINTO_A INTEGER,
    PROV_N TEXT,
    MUN_N TEXT,
    POL_N INTEGER,
    PARC_N INTEGER,
    RECINTO_N INTEGER,
    USO_N TEXT,
    NU_AREA_CORTE REAL           -- square metres shared by the old and the new enclosure
);

-- Enclosure incidences of the previous campaign's validation, per applicant.
CREATE TABLE Incidencias (
    FINCCIFNIF BLOB,
    FINCCODPRV TEXT,
    FINCCODMUN TEXT,
    FINCPOLIGO INTEGER,
    FINCPARCE INTEGER,
    FINCRECINT INTEGER,
    FINCCODINC TEXT
);

-- Applicants in a special situation.
CREATE TABLE M00AFE (
    CifNif TEXT
);

-- Validated nut-programme area per enclosure, hundredths of a hectare.
CREATE TABLE M00847 (
    CD_PROVINCIA TEXT,
    CD_MUNICIPIO TEXT,
    CD_POLIGONO INTEGER,
    CD_PARCELA INTEGER,
    CD_RECINTO INTEGER,
    NU_SUPVAL INTEGER
);

-- Holdings of the regional livestock register.
CREATE TABLE M00ENS (
    COD_EXPLOT TEXT,
    NIF TEXT,
    CODESP TEXT
);
