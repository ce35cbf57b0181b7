-- Incidences and diagnostics: the agency's diagnosed incidences, the incidence sheets with their lines, the
-- remittances of sheets and the incidence descriptions.

-- The agency's diagnostic, one row per incidence as first delivered. Columns and declared types are those the
-- schema upgrade gives it when it re-creates the table; no key, no index, none of the common columns.
CREATE TABLE D00INC (
    FINCNUMVAL INT,
    fIncNumDia INT,
    fIncCifNif TEXT,
    CD_CER TEXT,
    DS_ENTIDAD TEXT,
    NU_IDPROV REAL,
    NU_EXPTE REAL,
    CD_CIF TEXT,
    CD_DNI TEXT,
    CD_NIF TEXT,
    CD_BANCO REAL,
    CD_SUCURSA REAL,
    CD_CRITERI REAL,
    FH_VALID TEXT DEFAULT NULL,
    CD_NUMPAC INT,
    NU_IDPARC INT,
    CD_PROVINC TEXT,
    CD_MUNICIP TEXT,
    CD_POLIGON INT,
    CD_PARCELA INT,
    CD_RECINTO INT,
    CD_CULTIVO REAL,
    CD_VARIEDA REAL,
    CD_SOL_AYU TEXT,
    CD_SECREG TEXT,
    NU_SUPDEC REAL,
    NU_SUP_1 REAL,
    NU_SUP_2 REAL,
    NU_SUP_3 REAL,
    NU_CVD_1 REAL,
    NU_CVD_2 REAL,
    NU_CVD_3 REAL,
    NU_CVD_4 REAL,
    NU_CVD_5 REAL,
    NU_CVD_6 REAL,
    NU_CVD_7 REAL,
    TX_CVD_1 TEXT,
    TX_CVD_2 TEXT,
    TX_CVD_3 TEXT,
    TX_CVD_4 TEXT,
    TX_CVD_5 TEXT,
    FINCVISTA NUMERIC,
    FH_CVD_1 TEXT,
    FH_CVD_2 TEXT,
    FINCPRIVAL REAL,
    FINCULTVAL REAL,
    FINCVALDES REAL,
    LG_ACEPTAD TEXT,
    FH_ACEPTAD DATE,
    LG_VISTO TEXT,
    FH_VISTO DATE
);
CREATE INDEX D00INC_CifNif ON D00INC (fIncCifNif);

-- Incidence sheet header; key FFICCIFNIF + FFICNUMERO.
CREATE TABLE D00FIC (
    Id INTEGER,
    FFICCIFNIF TEXT,
    FFICNUMERO INTEGER,
    FFICNUMVAL INTEGER,
    FFICALEGA TEXT,
    FFICDOCADJ TEXT,
    FFICESTADO INTEGER,          -- 0 saved, 2 finally printed, 3 remitted, 4 remitted telematically
    FFICFECMOD TEXT,
    FFICFECIMP TEXT,
    FFICFECREM TEXT,
    FFICNUMREM INTEGER,
    FFICFECREG TEXT,
    FFICIXEN TEXT,
    FFICPROFIC TEXT,
    FFICDC TEXT,
    FFICNUMVER TEXT,
    FFICFECVER TEXT,
    FFICTIPFIC TEXT,             -- "01" surface aids, "02" natural-handicap allowance
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX D00FIC_Id ON D00FIC (Id);
CREATE INDEX D00FIC_Ficha ON D00FIC (FFICCIFNIF, FFICNUMERO);

-- Current data of a surface or nut incidence answered on a sheet;
-- key FFIACIFNIF + FFIANUMERO + FFIANUMVAL + FFIANUMDIA.
CREATE TABLE D00FIA (
    Id INTEGER,
    FFIACIFNIF TEXT,
    FFIANUMERO INTEGER,
    FFIANUMVAL INTEGER,          -- first validation of the incidence (D00INC.FINCPRIVAL)
    FFIANUMDIA INTEGER,          -- its running number (D00INC.fIncNumDia)
    FFIAINCIDE INTEGER,
    FFIANUMPAC INTEGER,
    FFIANUMPAR INTEGER,
    FFIASECREG TEXT,
    FFIACODPRD TEXT,
    FFIACODVAR TEXT,
    FFIALINAYU TEXT,
    FFIATIPDER INTEGER,
    FFIACODPRV TEXT,
    FFIACODMUN TEXT,
    FFIAPOLIGO INTEGER,
    FFIAPARCE INTEGER,
    FFIARECINT INTEGER,
    FFIASUPSEM REAL,
    FFIASUPCAT REAL,
    FFIASUPTOT REAL,
    FFIACAMPO1 TEXT,
    FFIACAMPO2 TEXT,
    FFIAALESIG INTEGER,
    FFIAESPCAS TEXT,
    FFIANUMARB INTEGER,
    FFIAC1CAS TEXT,
    FFIAC2CAS TEXT,
    FFIALINAYU2 TEXT,
    FFIALINAYU3 TEXT,
    FFIALINAYU4 TEXT,
    FFIATIPDER2 INTEGER,
    FFIAC1OLI TEXT,
    FFIAC2OLI TEXT,
    FFIACATOLI TEXT,
    FFIAVARCOL TEXT,
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX D00FIA_Id ON D00FIA (Id);
CREATE INDEX D00FIA_Ficha ON D00FIA (FFIACIFNIF, FFIANUMERO);

-- Proposed corrections of a D00FIA line; key FFIPCIFNIF + FFIPNUMERO + FFIPNUMVAL + FFIPNUMDIA + FFIPORDEN.
CREATE TABLE D00FIP (
    Id INTEGER,
    FFIPCIFNIF TEXT,
    FFIPNUMERO INTEGER,
    FFIPNUMVAL INTEGER,
    FFIPNUMDIA INTEGER,
    FFIPORDEN INTEGER,
    FFIPNUMPAC INTEGER,
    FFIPNUMPAR INTEGER,
    FFIPSECREG TEXT,
    FFIPCODPRD TEXT,
    FFIPCODVAR TEXT,
    FFIPLINAYU TEXT,
    FFIPTIPDER INTEGER,
    FFIPCODPRV TEXT,
    FFIPCODMUN TEXT,
    FFIPPOLIGO INTEGER,
    FFIPPARCE INTEGER,
    FFIPRECINT INTEGER,
    FFIPSUPSEM REAL,
    FFIPSUPCAT REAL,
    FFIPNUMIMP INTEGER,
    FFIPCUAASR INTEGER,
    FFIPNUMALM INTEGER,
    FFIPNUMNOG INTEGER,
    FFIPNUMAVE INTEGER,
    FFIPNUMPIS INTEGER,
    FFIPNUMALG INTEGER,
    FFIPPREDOC INTEGER,
    FFIPDOCCAS INTEGER,
    FFIPDOCAMB INTEGER,
    FFIPALESIG INTEGER,
    FFIPLINAYU2 TEXT,
    FFIPLINAYU3 TEXT,
    FFIPLINAYU4 TEXT,
    FFIPTIPDER2 INTEGER,
    FFIPCATOLI TEXT,
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX D00FIP_Id ON D00FIP (Id);
CREATE INDEX D00FIP_Ficha ON D00FIP (FFIPCIFNIF, FFIPNUMERO);

-- Livestock incidence answered on a sheet; key FFIGCIFNIF + FFIGNUMERO + FFIGNUMVAL + FFIGNUMDIA.
-- Columns ending in A hold the values as reported, the others the proposal.
CREATE TABLE D00FIG (
    Id INTEGER,
    FFIGCIFNIF TEXT,
    FFIGNUMERO INTEGER,
    FFIGNUMVAL INTEGER,
    FFIGNUMDIA INTEGER,
    FFIGINCIDE INTEGER,
    FFIGLINEAA TEXT,
    FFIGNUMSOGA INTEGER,
    FFIGNUMORDA INTEGER,
    FFIGCROTALA TEXT,
    FFIGTIPCROA TEXT,
    FFIGTRAMOA INTEGER,
    FFIGCODEXPA TEXT,
    FFIGNUMORD INTEGER,
    FFIGCROTAL TEXT,
    FFIGTIPO TEXT,
    FFIGTRAMO INTEGER,
    FFIGCODEXP TEXT,
    FFIGPREDOC INTEGER,
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX D00FIG_Id ON D00FIG (Id);
CREATE INDEX D00FIG_Ficha ON D00FIG (FFIGCIFNIF, FFIGNUMERO);

-- Other incidence answered on a sheet; key FFIOCIFNIF + FFIONUMERO + FFIONUMVAL + FFIONUMDIA.
CREATE TABLE D00FIO (
    Id INTEGER,
    FFIOCIFNIF TEXT,
    FFIONUMERO INTEGER,
    FFIONUMVAL INTEGER,
    FFIONUMDIA INTEGER,
    FFIOINCIDE INTEGER,
    FFIOVALOR1 TEXT,
    FFIOVALOR2 TEXT,
    FFIOVALOR3 TEXT,
    FFIOPREDOC INTEGER,
    FFIOPROPU TEXT,
    FFIOOBSER TEXT,
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX D00FIO_Id ON D00FIO (Id);
CREATE INDEX D00FIO_Ficha ON D00FIO (FFIOCIFNIF, FFIONUMERO);

-- One remittance of incidence sheets; key FRFICODIGO (counter FENTREMINC of M00ENT).
CREATE TABLE D00RFI (
    Id INTEGER,
    FRFICODIGO INTEGER,
    FRFICODENT TEXT,
    FRFIFECEMI TEXT,             -- "yyyy-mm-dd hh:mm:ss"
    FRFICODUSU TEXT,
    FRFIIDREG TEXT,              -- registry identifier, from the agency's registration file
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX D00RFI_Id ON D00RFI (Id);

-- Incidence descriptions, one row per incidence code (FVALNUMINC, the key). The upgrade inserts two codes
-- (953 and 954) under the same row number and both descriptions must survive, so the row number is indexed
-- without being unique; nothing updates or deletes these rows by row number (the description import replaces
-- the whole table).
CREATE TABLE M00VAL (
    Id INTEGER,
    FVALNUMINC INTEGER,
    FVALDESCRI TEXT,
    FVALCVD TEXT,                -- meaning of the code-dependent fields of the diagnostic
    FVALEFPAGO TEXT,
    FVALINCDES TEXT,             -- sheet line kind: "S" area, "G" livestock, "O" other, "C" nuts, "N" not solvable
    FVALEFEPAG INTEGER,          -- 1 with effect on the payment
    Usuario TEXT,
    Fecha_Modificacion TEXT
);
CREATE INDEX M00VAL_Id ON M00VAL (Id);
