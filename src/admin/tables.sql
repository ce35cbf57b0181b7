-- Reference data and administration: user types, workstations, unit aid amounts, the incidence field
-- conversion table and the shipped reference tables (communities, provinces, comarcas, municipalities, zone types,
-- banks, crop groups, crops, varieties, species and breeds).

-- User types; the stored type of a user is the first letter of the type's name.
CREATE TABLE M00TUS (
    FTUSCODIGO TEXT,
    FTUSNOMBRE TEXT
);

-- Capture workstations whose databases the per-workstation import reads.
CREATE TABLE M00PGB (
    Id INTEGER,
    FPGBCODIGO TEXT,             -- four digits
    FPGBNOMBRE TEXT,
    FPGBDIRPUE TEXT,             -- folder of the workstation's database
    FPGBIMPORT INTEGER,          -- 1 "Correcto", 2 "Incorrecto"
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX M00PGB_Id ON M00PGB (Id);

-- Unit aid amounts, one row found by CLAVE='1'; euros with two decimals.
CREATE TABLE M00IAG (
    Id INTEGER,
    CLAVE TEXT,
    FIMPTRIDUR REAL,
    FIMPALGODO REAL,
    FIMPARROZ REAL,
    FIMPCALITD REAL,
    FIMPESPPRO REAL,
    FIMPCULENE REAL,
    FIMPFRUCAS REAL,
    FIMPAVELLA REAL,
    FIMPCEREAL REAL,
    FIMPMAIZ REAL,
    FIMPPROTEA REAL,
    FIMPOLEAGI REAL,
    FIMPLINOTE REAL,
    FIMPRETIRA REAL,
    FIMPOLICT1 REAL,
    FIMPOLICT5 REAL,
    FIMPVACA REAL,
    FIMPOVEJA REAL,
    FIMPCABRA REAL,
    FIMPNACVA REAL,
    FIMPCOMPVA REAL,
    FIMPM3E2 REAL,
    FIMPM3E3 REAL,
    FIMPM3E1 REAL,
    FIMPM3E4 REAL,
    FIMPM3E5 REAL,
    FIMPM3E6 REAL,
    FIMPM3E7 REAL,
    FIMPM3E8 REAL,
    FIMPM3E9 REAL,
    FIMPM3E10 REAL,
    FIMPM3E11 REAL,
    FIMPM3E12 REAL,
    FIMPMED4 REAL,
    FIMPMED6 REAL,
    FIMPM7PR REAL,
    FIMPM7AD REAL,
    FIMPM7PP REAL,
    FIMPME11 REAL,
    FIMPMED13 REAL,
    Usuario TEXT,
    Fecha_Modificacion TEXT
);
CREATE UNIQUE INDEX M00IAG_Id ON M00IAG (Id);

-- Incidence field conversion: for an incidence code, which diagnostic column (FINCCAMDBF, a column of D00INC)
-- fills which field of the incidence sheet (FINCCAMMDB). Cultivo: "C" incidence 204 on a nut crop, "S" 204 on
-- any other crop, Null every case.
CREATE TABLE M00INC (
    Id INTEGER,
    FINCCODIGO INTEGER,
    FINCCAMDBF TEXT,
    FINCCAMMDB TEXT,
    Cultivo TEXT,
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX M00INC_Id ON M00INC (Id);

-- Autonomous communities.
CREATE TABLE M00CMA (
    FCMACODIGO TEXT,
    FCMANOMBRE TEXT
);

-- Provinces.
CREATE TABLE M00PRV (
    FPRVCODPRV TEXT,
    FPRVNOMBRE TEXT,
    FPRVCODCMA TEXT
);

-- Comarcas, key province + comarca.
CREATE TABLE M00COM (
    FCOMCODPRV TEXT,
    FCOMCODCOM TEXT,
    FCOMNOMBRE TEXT,
    FCOMIRC REAL,                -- yield index
    FCOMIBS REAL                 -- simplified fallow index
);

-- Municipalities, key province + INE code; FMUNCATAST is the cadastral code used by SIGPAC. The upgrade inserts
-- rows by position, so the columns stay in this order.
CREATE TABLE M00MUN (
    Id INTEGER,
    FMUNCODPRV TEXT,
    FMUNCODMUN TEXT,
    FMUNNOMBRE TEXT,
    FMUNCODCOM TEXT,
    FMUNCP TEXT,
    FMUNCATAST TEXT,
    FMUNDESFAV TEXT,             -- less-favoured zone, "S"
    FMUNTIPZON TEXT,             -- zone type of the allowance, M00TZD
    FMUNCODCMA TEXT,
    FMUNPLUVIO REAL,
    FMUNCARGAN REAL,
    FMUNRTOOLI REAL,
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    FMUNCOLDES TEXT DEFAULT 'N'  -- borders a less-favoured area, "S"
);
CREATE UNIQUE INDEX M00MUN_Id ON M00MUN (Id);

-- Zone types of the natural-handicap allowance.
CREATE TABLE M00TZD (
    FTZDCODIGO TEXT,
    FTZDNOMBRE TEXT
);

-- Banks; FBANENTITY 1 marks a collaborating bank.
CREATE TABLE M00BAN (
    FBANCODIGO TEXT,
    FBANNOMBRE TEXT,
    FBANENTITY INTEGER
);

-- Crop groups.
CREATE TABLE M00GRP (
    FGRPCODIGO TEXT,
    FGRPNOMBRE TEXT
);

-- Crops. Flags are 1 when the crop belongs to the group; the measure columns (F + PRD + measure suffix) allow
-- the agri-environmental measure when not empty; FPRDAAYUD + letter holds the area-summary box(es) of that aid
-- line.
CREATE TABLE M00PRD (
    FPRDCODIGO TEXT,
    FPRDNOMBRE TEXT,
    FPRDCODGRP TEXT,
    FPRDIMPRES INTEGER,
    FPRDLINAYU TEXT,
    FPRDUSOSIG TEXT,
    FPRDCEREAL INTEGER,
    FPRDOLEAGI INTEGER,
    FPRDPROTEA INTEGER,
    FPRDLINONT INTEGER,
    FPRDBARBE INTEGER,
    FPRDALGODO INTEGER,
    FPRDARROZ INTEGER,
    FPRDFRUCAS INTEGER,
    FPRDSECCAS INTEGER,
    FPRDHERBAC INTEGER,
    FPRDFRUTAL INTEGER,
    FPRDHORTIC INTEGER,
    FPRDVINIFI INTEGER,
    FPRDUVAMES INTEGER,
    FPRDCITRIC INTEGER,
    FPRDISM3 TEXT,
    FPRDISM4 TEXT,
    FPRDISM5 TEXT,
    FPRDISM7 TEXT,
    FPRDISM9 TEXT,
    FPRDIS9A TEXT,
    FPRDISM12 TEXT,
    FPRDISM13 TEXT,
    FPRDISM14 TEXT,
    FPRDISMPV TEXT,
    FPRDISM16 TEXT,
    FPRDIMED21 TEXT,
    FPRDIZM TEXT,
    FPRDIZD TEXT,
    FPRDAAYUDA TEXT,
    FPRDAAYUDB TEXT,
    FPRDAAYUDG TEXT,
    FPRDAAYUDH TEXT,
    FPRDAAYUDK TEXT,
    FPRDAAYUDL TEXT,
    FPRDAAYUDM TEXT,
    FPRDAAYUDO TEXT,
    FPRDAAYUDP TEXT,
    FPRDAAYUDQ TEXT,
    FPRDAAYUDR TEXT,
    FPRDAAYUDS TEXT,
    FPRDAAYUDU TEXT,
    FPRDAAYUDV TEXT,
    FPRDAAYUDW TEXT,
    FPRDAAYUDX TEXT,
    FPRDAAYUDZ TEXT
);

-- Varieties of a crop; a crop without varieties has the single variety "...". The upgrade inserts rows by
-- position (29 values), so the columns stay in this order: the measure columns at positions 5 to 23, then the
-- allowed SIGPAC uses and aid-line letters.
CREATE TABLE M00VAR (
    Id INTEGER,
    FVARCODPRD TEXT,
    FVARCODIGO TEXT,
    FVARNOMBRE TEXT,
    FVARISM1 TEXT,
    FVARISM3 TEXT,
    FVARISM4 TEXT,
    FVARISM5 TEXT,
    FVARISM7 TEXT,
    FVARISM9 TEXT,
    FVARIS9A TEXT,
    FVARISM12 TEXT,
    FVARISM13 TEXT,
    FVARISM14 TEXT,
    FVARISMPV TEXT,
    FVARISM16 TEXT,
    FVARIMED21 TEXT,
    FVARISM2 TEXT,
    FVARISM6 TEXT,
    FVARISM8 TEXT,
    FVARISM10 TEXT,
    FVARIZM TEXT,
    FVARIZD TEXT,
    FVARUSOSIG TEXT,
    FVARLINAYU TEXT,
    FVARISM11 TEXT,
    FVARISM15 TEXT,
    Usuario TEXT,
    Fecha_Modificacion TEXT
);
CREATE UNIQUE INDEX M00VAR_Id ON M00VAR (Id);

-- Livestock species.
CREATE TABLE M00SPC (
    FSPCCODESP TEXT,
    FSPCNOMESP TEXT
);

-- Breeds by species.
CREATE TABLE M00RAZ (
    FRAZCODESP TEXT,
    FRAZCODRAZ TEXT,
    FRAZNOMRAZ TEXT
);
