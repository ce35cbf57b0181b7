-- Tables of the area validation and aid amounts.
-- Layout as everywhere in the program: Id first, the table's own columns, then the common columns where the
-- table carries them; columns added by later versions go last. Dates are ISO text, flags 1/0, decimals REAL.

-- Findings of the checks of an application, one row each: type S area, C common, G livestock, D documents.
-- No unique key: FERRNUMERO only orders an application's rows.
CREATE TABLE D00ERR (
    Id INTEGER,
    FERRCIFNIF TEXT,
    FERRCODSOL INTEGER,
    FERRCODERR INTEGER,
    FERRSUBCOD INTEGER,
    FERRNUMERO INTEGER,
    FERRNUMORD INTEGER,
    FERRTIPERR TEXT,
    FERRCODPRV TEXT,
    FERRCODMUN TEXT,
    FERRPOLIGO INTEGER,
    FERRPARCE INTEGER,
    FERRRECINT INTEGER,
    FERRNUMIDE TEXT,
    FERRNUMIMP INTEGER,
    FERRNUMPA INTEGER,
    FERRNOMBRE TEXT,
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX D00ERR_Id ON D00ERR (Id);
CREATE INDEX D00ERR_Solicitud ON D00ERR (FERRCIFNIF, FERRCODSOL);

-- Area summary by aid regime of an application, one row: per regime the dry (SEC), other (REG) and total
-- (TOT) hectares, in the order of the summary's boxes 1 to 16; then the regimes only earlier versions fill.
CREATE TABLE D00ASR (
    Id INTEGER,
    FASRCIFNIF TEXT,
    FASRCODSOL INTEGER,
    FASRRPUSEC REAL,
    FASRRPUREG REAL,
    FASRRPUTOT REAL,
    FASRCASSEC REAL,
    FASRCASREG REAL,
    FASRCASTOT REAL,
    FASRFOMCAS REAL,
    FASRFOMTOT REAL,
    FASRFORSEC REAL,
    FASRFORREG REAL,
    FASRFORTOT REAL,
    FASRALGSEC REAL,
    FASRALGREG REAL,
    FASRALGTOT REAL,
    FASRAMBSEC REAL,
    FASRAMBREG REAL,
    FASRAMBTOT REAL,
    FASRAZUSEC REAL,
    FASRAZUREG REAL,
    FASRAZUTOT REAL,
    FASRRMZSEC REAL,
    FASRRMZREG REAL,
    FASRRMZTOT REAL,
    FASRFRTSEC REAL,
    FASRFRTREG REAL,
    FASRFRTTOT REAL,
    FASRROTSEC REAL,
    FASRROTREG REAL,
    FASRROTTOT REAL,
    FASRCLESEC REAL,
    FASRCLEREG REAL,
    FASRCLETOT REAL,
    FASRCTASEC REAL,
    FASRCTAREG REAL,
    FASRCTATOT REAL,
    FASROTRSEC REAL,
    FASROTRREG REAL,
    FASROTRTOT REAL,
    FASRZMSEC REAL,
    FASRZMTOT REAL,
    FASRZDSEC REAL,
    FASRZDTOT REAL,
    FASRALG2SEC REAL,
    FASRALG2REG REAL,
    FASRALG2TOT REAL,
    FASRRETCOP REAL,
    FASRPROSEC REAL,
    FASRPATSEC REAL,
    FASRSEMSEC REAL,
    FASRBARSEC REAL,
    FASRDESSEC REAL,
    FASRPROREG REAL,
    FASRARRREG REAL,
    FASRPATREG REAL,
    FASRSEMREG REAL,
    FASRDESREG REAL,
    FASRPROTOT REAL,
    FASRARRTOT REAL,
    FASRPATTOT REAL,
    FASRSEMTOT REAL,
    FASRDESTOT REAL,
    FASRRETTOT REAL,
    FASRTOMSEC REAL,
    FASRTOMREG REAL,
    FASRTOMTOT REAL,
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX D00ASR_Id ON D00ASR (Id);
CREATE UNIQUE INDEX IndiceASR ON D00ASR (FASRCIFNIF DESC, FASRCODSOL DESC);

-- Catalogue of check codes and their texts. The upgrade inserts rows by position:
-- Id, code, subcode, name, subname, Usuario, Fecha_Modificacion.
CREATE TABLE M00ERR (
    Id INTEGER,
    FERRCODERR INTEGER,
    FERRSUBCOD INTEGER,
    FERRNOMBRE TEXT,
    FERRNOMSUB TEXT,
    Usuario TEXT,
    Fecha_Modificacion TEXT
);
CREATE UNIQUE INDEX M00ERR_Id ON M00ERR (Id);

-- General area summary per regime and municipality of an application (the validation run builds
-- it in memory and only clears the stored rows; RENMED, SBARBE, SUPOLI and PRODUC are never filled).
CREATE TABLE T00REM (
    Id INTEGER,
    FREMCIFNIF TEXT,
    FREMCODSOL INTEGER,
    FREMSECREG TEXT,
    FREMCODPRV TEXT,
    FREMCODMUN TEXT,
    FREMREGPRO TEXT,
    FREMSUPPAC REAL,
    FREMSCOPL REAL,
    FREMSRO REAL,
    FREMSRV REAL,
    FREMSUPFOR REAL,
    FREMCARGAIC REAL,
    FREMRENMED REAL,
    FREMSBARBE REAL,
    FREMSUPOLI REAL,
    FREMPRODUC REAL,
    Usuario TEXT,
    Fecha_Modificacion TEXT
);
CREATE UNIQUE INDEX T00REM_Id ON T00REM (Id);
CREATE INDEX T00REM_Solicitud ON T00REM (FREMCIFNIF, FREMCODSOL);

-- Area summary per comarca of the dry lines (INDBAR and CTBARB are never filled).
CREATE TABLE T00REC (
    Id INTEGER,
    FRECCIFNIF TEXT,
    FRECCODSOL INTEGER,
    FRECCODPRV TEXT,
    FRECCODCOM TEXT,
    FRECSUPTOT REAL,
    FRECSBARBE REAL,
    FRECSTEORI REAL,
    FRECINDBAR REAL,
    FRECCTBARB REAL,
    Usuario TEXT,
    Fecha_Modificacion TEXT
);
CREATE UNIQUE INDEX T00REC_Id ON T00REC (Id);
CREATE INDEX T00REC_Solicitud ON T00REC (FRECCIFNIF, FRECCODSOL);

-- Fallow summary per yield class of the dry lines.
CREATE TABLE T00RBA (
    Id INTEGER,
    FRBACIFNIF TEXT,
    FRBACODSOL INTEGER,
    FRBACODIGO TEXT,
    FRBAIRC REAL,
    FRBAIBS REAL,
    FRBASUPTOT REAL,
    FRBASBARBE REAL,
    FRBASTEORI REAL,
    Usuario TEXT,
    Fecha_Modificacion TEXT
);
CREATE UNIQUE INDEX T00RBA_Id ON T00RBA (Id);

-- Agri-environment measure areas per regime and municipality.
CREATE TABLE T00RMA (
    Id INTEGER,
    FRMACIFNIF TEXT,
    FRMACODSOL INTEGER,
    FRMASECREG TEXT,
    FRMACODPRV TEXT,
    FRMACODMUN TEXT,
    FRMAREGPRO TEXT,
    FRMASUPM21 REAL,
    FRMASUPM22 REAL,
    FRMASUPM23 REAL,
    FRMASUPSM3 REAL,
    FRMASUPSM4 REAL,
    FRMASUPSM5 REAL,
    FRMASUPSM7 REAL,
    FRMASUPSM9 REAL,
    FRMASUPS9A REAL,
    FRMASUPS12 REAL,
    FRMASUPS14 REAL,
    FRMASUPP14 REAL,
    FRMASUPS13 REAL,
    FRMASUPSR REAL,
    Usuario TEXT,
    Fecha_Modificacion TEXT
);
CREATE UNIQUE INDEX T00RMA_Id ON T00RMA (Id);
CREATE INDEX T00RMA_Solicitud ON T00RMA (FRMACIFNIF, FRMACODSOL);

-- Single-payment area per type, regime, crop and municipality; total rows NT, RT, TT.
CREATE TABLE T00RIP (
    Id INTEGER,
    FRIPCIFNIF TEXT,
    FRIPCODSOL INTEGER,
    FRIPSECREG TEXT,
    FRIPCODPRD TEXT,
    FRIPCODPRV TEXT,
    FRIPCODMUN TEXT,
    FRIPTOTAL TEXT,
    FRIPSUPSEM REAL,
    FRIPTIPO INTEGER,
    Usuario TEXT,
    Fecha_Modificacion TEXT
);
CREATE UNIQUE INDEX T00RIP_Id ON T00RIP (Id);

-- Area-aid amounts per regime, crop and municipality.
CREATE TABLE T00REI (
    Id INTEGER,
    FREICIFNIF TEXT,
    FREICODSOL INTEGER,
    FREISECREG TEXT,
    FREICODPRD TEXT,
    FREICODPRV TEXT,
    FREICODMUN TEXT,
    FREITOTAL TEXT,
    FREISUPSEM REAL,
    FREIEUROS REAL,
    FREIIMPTM REAL,
    FREIIMPHA REAL,
    FREIRENDIM REAL,
    Usuario TEXT,
    Fecha_Modificacion TEXT
);
CREATE UNIQUE INDEX T00REI_Id ON T00REI (Id);

-- Summary work table that only the validation run's clean-up and the import name: it holds the key alone.
CREATE TABLE T00RER (
    Id INTEGER,
    FRERCIFNIF TEXT,
    FRERCODSOL INTEGER,
    Usuario TEXT,
    Fecha_Modificacion TEXT
);
CREATE UNIQUE INDEX T00RER_Id ON T00RER (Id);

-- Entitlements considered for the single payment of an application. Filled by positional inserts of
-- exactly these ten columns.
CREATE TABLE T00RDU (
    Id INTEGER,
    FRDUCIFNIF TEXT,
    FRDUCODSOL INTEGER,
    FRDUNUMORD INTEGER,
    FRDUID TEXT,
    FRDUIMPORT REAL,
    FRDUUSA INTEGER,
    FRDUPROPOR REAL,
    Usuario TEXT,
    Fecha_Modificacion TEXT
);
CREATE UNIQUE INDEX T00RDU_Id ON T00RDU (Id);

-- SIGPAC parcels where cotton (aid line K) may be asked. Columns as the version-1402 rebuild declares them.
CREATE TABLE M00962 (
    COD_PROV TEXT,
    COD_MUN TEXT,
    COD_POLIG NUMERIC,
    COD_PARC NUMERIC
);

-- Cotton area of the previous campaign per SIGPAC enclosure, hundredths of a hectare (version-1402 columns).
CREATE TABLE M00963 (
    ID,
    COD_PROV TEXT,
    COD_MUN TEXT,
    COD_POLIG NUMERIC,
    COD_PARC NUMERIC,
    COD_REC NUMERIC,
    SUP_SEM REAL
);

-- Provisional single-payment amounts of the previous campaign, by CIF/NIF (CDN).
CREATE TABLE M00IAD (
    CDN TEXT,
    FIADPROV REAL
);

-- Minimum areas of the agri-environment measures; FSMACOD = measure code + three-character crop class.
CREATE TABLE M00SMA (
    FSMACOD TEXT,
    FSMAMED TEXT,
    FSMAPRD TEXT,
    FSMASUPMIN REAL
);

-- Aid lines: letter and the SIGPAC uses allowed for it (joined by "-").
CREATE TABLE M00AYU (
    FAYUCODIGO TEXT,
    FAYUUSOSIG TEXT
);

-- CIF/NIFs whose identity document has expired.
CREATE TABLE M00CAD (
    FCADCIFNIF TEXT
);

-- The amounts recalculation replaces an application's summary rows one application after another.
CREATE INDEX T00RIP_Solicitud ON T00RIP (FRIPCIFNIF, FRIPCODSOL);
CREATE INDEX T00REI_Solicitud ON T00REI (FREICIFNIF, FREICODSOL);
CREATE INDEX T00RDU_Solicitud ON T00RDU (FRDUCIFNIF, FRDUCODSOL);
CREATE INDEX M00IAD_CDN ON M00IAD (CDN);
