-- Import table list: these tables travel with an imported application, never with an incidence sheet.
INSERT INTO M00IMP (FIMPTABLA, fImpSol, fImpInc) VALUES
    ('ERR', 1, 0);
