-- Version step 1411: the municipalities that border a less-favoured area, by province and INE municipality
-- code. The step marks them in M00MUN and drops the table.
DROP TABLE IF EXISTS MUN_COL_TOTAL_2013;
CREATE TABLE MUN_COL_TOTAL_2013 (COD_PROV_LIM TEXT, COD_MUN_INE_LIM TEXT);
INSERT INTO MUN_COL_TOTAL_2013 (COD_PROV_LIM, COD_MUN_INE_LIM) VALUES
    ('03', '001'),
    ('16', '001'),
    ('30', '001'),
    ('44', '001');
