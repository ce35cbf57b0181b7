-- Import list rows of the remittance tables: remittance records are never copied; the document history goes with
-- an application.
INSERT INTO M00IMP (FIMPTABLA, fImpSol, fImpInc) VALUES
    ('REM', 0, 0),
    ('RES', 0, 0),
    ('HLC', 1, 0);
