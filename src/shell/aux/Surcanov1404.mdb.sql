-- Update database of version step 1404: the table M00847 that the step copies whole into the incidences database.
-- Validated nut-programme area per enclosure, hundredths of a hectare; the agency's rows come in its own copy.
CREATE TABLE M00847 (
    CD_PROVINCIA TEXT,
    CD_MUNICIPIO TEXT,
    CD_POLIGONO INTEGER,
    CD_PARCELA INTEGER,
    CD_RECINTO INTEGER,
    NU_SUPVAL INTEGER
);
