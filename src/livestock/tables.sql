-- Tables of the livestock premiums.
-- Layout as everywhere in the program: Id first, the table's own columns, then the common columns where the
-- table carries them; columns added by later versions go last. Dates are ISO text, flags 1/0, decimals REAL.

-- Livestock premium form (PGR), one row per application.
CREATE TABLE D00PGR (
    Id INTEGER,
    FPGRCIFNIF TEXT,
    FPGRCODSOL INTEGER,
    FPGRCODCAU TEXT,
    FPGRLISSOC INTEGER,
    FPGRCEBCIF TEXT,
    FPGRLIBREG INTEGER,
    FPGRRENLEC INTEGER,
    FPGRESTAGR INTEGER,
    FPGRAGRASO INTEGER,
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX D00PGR_Id ON D00PGR (Id);

-- Holdings listed in the PGR form, lines 1 to n.
CREATE TABLE D00DPG (
    Id INTEGER,
    FDPGCIFNIF TEXT,
    FDPGCODSOL INTEGER,
    FDPGNUMORD INTEGER,
    FDPGCODEXP TEXT,
    FDPGORDEXP INTEGER,
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX D00DPG_Id ON D00DPG (Id);
CREATE UNIQUE INDEX D00DPG_Linea ON D00DPG (FDPGCIFNIF, FDPGCODSOL, FDPGNUMORD);

-- Suckler-cow form (VN), one row per application. FVN0VULMAX came with version 1406.
CREATE TABLE D00VN0 (
    Id INTEGER,
    FVN0CIFNIF TEXT,
    FVN0CODSOL INTEGER,
    FVN0VENLEC INTEGER,
    FVN0VENDIR INTEGER,
    FVN0VENCOM INTEGER,
    FVN0NOUSAD INTEGER,
    FVN0DOCNOU INTEGER,
    FVN0NUMMAX INTEGER,
    FVN0NUMVLE INTEGER,
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT '',
    FVN0VULMAX NUMERIC DEFAULT 0
);
CREATE UNIQUE INDEX D00VN0_Id ON D00VN0 (Id);

-- Sheep-and-goat specific-aid form (OVICAP), one row per application.
CREATE TABLE D00OVC (
    Id INTEGER,
    FOVCCIFNIF TEXT,
    FOVCCODSOL INTEGER,
    FOVCCERLEC INTEGER,
    FOVCMAXCAL INTEGER,
    FOVCRAZAGR TEXT,
    FOVCCIFAGR TEXT,
    FOVCDIRAGR TEXT,
    FOVCTELAGR TEXT,
    FOVCCPOAGR TEXT,
    FOVCLIBACT INTEGER,
    FOVCMAXDES INTEGER,
    FOVCCAPMAX INTEGER,
    FOVCLIBREG INTEGER,
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX D00OVC_Id ON D00OVC (Id);

-- Dairy specific-aid form (LAC), one row per application.
CREATE TABLE D00LAC (
    Id INTEGER,
    FLACCIFNIF TEXT,
    FLACCODSOL INTEGER,
    FLACCEROFI INTEGER,
    FLACMAXCAL INTEGER,
    FLACMAXDES INTEGER,
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX D00LAC_Id ON D00LAC (Id);

-- Holding entered for agri-environment sub-measure 1 (beekeeping).
CREATE TABLE D00SM1 (
    Id INTEGER,
    FSM1CIFNIF TEXT,
    FSM1CODSOL INTEGER,
    FSM1NUMORD INTEGER,
    FSM1CODEXP TEXT,
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX D00SM1_Id ON D00SM1 (Id);
CREATE UNIQUE INDEX D00SM1_Linea ON D00SM1 (FSM1CIFNIF, FSM1CODSOL, FSM1NUMORD);

-- Native-breed lines of sub-measure 2; the association and head counts come only from imports.
CREATE TABLE D00RAZ (
    Id INTEGER,
    FRAZCIFNIF TEXT,
    FRAZCODSOL INTEGER,
    FRAZNUMORD INTEGER,
    FRAZESPECI TEXT,
    FRAZRAZA TEXT,
    FRAZCODEXP TEXT,
    FRAZMEDIDA TEXT,
    fRAZCifAso TEXT,
    fRAZNomAso TEXT,
    fRAZHREPRO INTEGER,
    fRAZMREPRO INTEGER,
    fRAZVEH624 INTEGER,
    fRAZvehm24 INTEGER,
    fRAZvem624 INTEGER,
    fRAZVEMM24 INTEGER,
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX D00RAZ_Id ON D00RAZ (Id);
CREATE UNIQUE INDEX D00RAZ_Linea ON D00RAZ (FRAZCIFNIF, FRAZCODSOL, FRAZNUMORD);

-- Holding and species entered for sub-measure 4 (organic livestock).
CREATE TABLE D00EX4 (
    Id INTEGER,
    FEX4CIFNIF TEXT,
    FEX4CODSOL INTEGER,
    FEX4NUMORD INTEGER,
    FEX4ESPECI TEXT,
    FEX4CODEXP TEXT,
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX D00EX4_Id ON D00EX4 (Id);
CREATE UNIQUE INDEX D00EX4_Linea ON D00EX4 (FEX4CIFNIF, FEX4CODSOL, FEX4NUMORD);

-- Subrogation lines of sub-measure 2: breed and livestock units taken over.
CREATE TABLE D00SM2 (
    Id INTEGER,
    FSM2CIFNIF TEXT,
    FSM2CODSOL INTEGER,
    FSM2NUMORD INTEGER,
    FSM2ESPECI TEXT,
    FSM2RAZA TEXT,
    FSM2UGMSUB REAL,
    FSM2NIFSUB TEXT,
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX D00SM2_Id ON D00SM2 (Id);
CREATE UNIQUE INDEX D00SM2_Linea ON D00SM2 (FSM2CIFNIF, FSM2CODSOL, FSM2NUMORD);

-- Subrogation lines of sub-measure 4.
CREATE TABLE D00SM4 (
    Id INTEGER,
    FSM4CIFNIF TEXT,
    FSM4CODSOL INTEGER,
    FSM4NUMORD INTEGER,
    FSM4ESPECI TEXT,
    FSM4UGMSUB REAL,
    FSM4NIFSUB TEXT,
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX D00SM4_Id ON D00SM4 (Id);
CREATE UNIQUE INDEX D00SM4_Linea ON D00SM4 (FSM4CIFNIF, FSM4CODSOL, FSM4NUMORD);

-- General livestock agri-environment data (transhumance), one row per application.
CREATE TABLE D00GAN (
    Id INTEGER,
    FGANCIFNIF TEXT,
    FGANCODSOL INTEGER,
    FGANTRHSM4 INTEGER,
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX D00GAN_Id ON D00GAN (Id);

-- Professional farmers who are partners of the holding (suckler-cow specific aid).
CREATE TABLE D00PRO (
    Id INTEGER,
    FPROCIFNIF TEXT,
    FPROCODSOL INTEGER,
    FPRONUMORD INTEGER,
    FPRODNIPRO TEXT,
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX D00PRO_Id ON D00PRO (Id);

-- Enclosure lines of the declaration used by each livestock holding (PGR reverse).
CREATE TABLE D00RPG (
    Id INTEGER,
    FRPGCIFNIF TEXT,
    FRPGCODSOL INTEGER,
    FRPGCODEXP TEXT,
    FRPGNUMIMP INTEGER,
    FRPGNUMPA INTEGER,
    FRPGNUMPAC INTEGER,
    FRPGCODPRV TEXT,
    FRPGCODMUN TEXT,
    FRPGPOLIGO INTEGER,
    FRPGPARCE INTEGER,
    FRPGRECINT INTEGER,
    FRPGSUPDEC REAL,
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX D00RPG_Id ON D00RPG (Id);

-- Deregistration notices of an applicant, key CIF/NIF + notice number.
CREATE TABLE D00BAJ (
    Id INTEGER,
    FBAJCIFNIF TEXT,
    FBAJNUMCOM INTEGER,
    FBAJBOVBAJ INTEGER,
    FBAJFECBAJ TEXT,
    FBAJNATBAJ INTEGER,
    FBAJEPIZOO INTEGER,
    FBAJCATAST INTEGER,
    FBAJDOCADJ TEXT,
    FBAJCODPRV TEXT,
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX D00BAJ_Id ON D00BAJ (Id);

-- Ear tags of a deregistration notice.
CREATE TABLE D00BAC (
    Id INTEGER,
    FBACCIFNIF TEXT,
    FBACNUMCOM INTEGER,
    FBACNUMORD INTEGER,
    FBACNUMBAJ TEXT,
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX D00BAC_Id ON D00BAC (Id);

-- Transfer notices of an applicant. FTRAPRIVAC is read by the notice's report only.
CREATE TABLE D00TRA (
    Id INTEGER,
    FTRACIFNIF TEXT,
    FTRANUMCOM INTEGER,
    FTRAPRIVAC INTEGER,
    FTRAPRIVNO INTEGER,
    FTRAPAGVNO INTEGER,
    FTRANUMANI INTEGER,
    FTRAFECHA TEXT,
    FTRATRASHU INTEGER,
    FTRAOTRAS INTEGER,
    FTRACODPRV TEXT,
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX D00TRA_Id ON D00TRA (Id);

-- Receiving holdings of a transfer notice.
CREATE TABLE D00TRE (
    Id INTEGER,
    FTRECIFNIF TEXT,
    FTRENUMCOM INTEGER,
    FTRENUMORD INTEGER,
    FTRECODEXP TEXT,
    FTREORDEXP INTEGER,
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX D00TRE_Id ON D00TRE (Id);

-- Ear tags of a transfer notice.
CREATE TABLE D00TRC (
    Id INTEGER,
    FTRCCIFNIF TEXT,
    FTRCNUMCOM INTEGER,
    FTRCNUMORD INTEGER,
    FTRCNUMIDE TEXT,
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX D00TRC_Id ON D00TRC (Id);

-- Species of sub-measure 4.
CREATE TABLE M00SP4 (
    FSP4CODESP TEXT,
    FSP4NOMESP TEXT
);

-- CIFs of the registered communal feedlots.
CREATE TABLE M00CCA (
    FCCACIFCEB TEXT
);

-- Associative livestock entities.
CREATE TABLE M00EAS (
    FEASCIFNIF TEXT,
    FEASRAZSOC TEXT,
    FEASDIRPOS TEXT,
    FEASCODPOS TEXT
);

-- Applicants producing in an associative entity.
CREATE TABLE M00SAE (
    FSAECIFSOL TEXT,
    FSAECIFEA TEXT
);

-- Read per application by the amounts recalculation.
CREATE INDEX D00GAN_Solicitud ON D00GAN (FGANCIFNIF, FGANCODSOL);
