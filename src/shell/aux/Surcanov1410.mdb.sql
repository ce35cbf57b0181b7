-- Update database of version step 1407: the table M00AFE that the step copies whole into the incidences database.
-- Applicants in a special situation; the agency's rows come in its own copy.
CREATE TABLE M00AFE (
    CifNif TEXT
);
