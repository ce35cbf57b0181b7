-- Update database of version step 1411: the table M00ENS that the step copies whole into the incidences database.
-- Holdings of the regional livestock register; the agency's rows come in its own copy.
CREATE TABLE M00ENS (
    COD_EXPLOT TEXT,
    NIF TEXT,
    CODESP TEXT
);
