-- Import list rows of the incidence tables: the sheet and its lines go with an incidence sheet; the agency's
-- diagnostic and the remittances of sheets are never copied.
INSERT INTO M00IMP (FIMPTABLA, fImpSol, fImpInc) VALUES
    ('INC', 0, 0),
    ('FIC', 0, 1),
    ('FIA', 0, 1),
    ('FIP', 0, 1),
    ('FIG', 0, 1),
    ('FIO', 0, 1),
    ('RFI', 0, 0);
