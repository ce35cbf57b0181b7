-- Import table list: these tables travel with an imported application, never with an incidence sheet.
INSERT INTO M00IMP (FIMPTABLA, fImpSol, fImpInc) VALUES
    ('IMP', 1, 0),
    ('HPA', 1, 0),
    ('HPC', 1, 0),
    ('DLC', 1, 0),
    ('CLC', 1, 0),
    ('R38', 1, 0),
    ('ALE', 1, 0);
