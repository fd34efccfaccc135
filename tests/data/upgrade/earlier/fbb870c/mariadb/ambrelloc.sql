/*M!999999\- enable the sandbox mode */ 
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `locations` (
  `locfield0` varchar(50) NOT NULL,
  `locfield1` varchar(50) DEFAULT NULL,
  `locfield2` varchar(50) DEFAULT NULL,
  `locfield3` varchar(50) DEFAULT NULL,
  `locfield4` varchar(50) DEFAULT NULL,
  `locfield5` varchar(50) DEFAULT NULL,
  `locfield6` varchar(50) DEFAULT NULL,
  `locfield7` varchar(50) DEFAULT NULL,
  `locfield8` varchar(50) DEFAULT NULL,
  `locfield9` varchar(90) DEFAULT NULL,
  `locfield10` varchar(50) DEFAULT NULL,
  `locfield11` varchar(50) DEFAULT NULL,
  `locfield12` varchar(50) DEFAULT NULL,
  `locfield13` varchar(50) DEFAULT NULL,
  `locfield14` varchar(50) DEFAULT NULL,
  `locfield15` varchar(50) DEFAULT NULL,
  `locfield16` varchar(50) DEFAULT NULL,
  `locfield17` varchar(50) DEFAULT NULL,
  `locfield18` varchar(50) DEFAULT NULL,
  `locfield19` varchar(50) DEFAULT NULL,
  `locfield20` varchar(150) DEFAULT NULL,
  `locfield21` varchar(50) DEFAULT NULL,
  `locfield22` varchar(50) DEFAULT NULL,
  `locfield23` varchar(50) DEFAULT NULL,
  `locfield24` varchar(50) DEFAULT NULL,
  `locfield25` varchar(50) DEFAULT NULL,
  `locations_sort0` varbinary(2048) GENERATED ALWAYS AS (left(replace(replace(cast(coalesce(regexp_substr(coalesce(cast(`locfield0` as char charset utf8mb4),_utf8mb4''),convert(X'5b5e5c742d5c72205c787b38357d5c787b61307d5c787b313638307d5c787b323030307d2d5c787b323030617d5c787b323032387d5c787b323032397d5c787b323032667d5c787b323035667d5c787b333030307d5d283f733a2e2a5b5e5c742d5c72205c787b38357d5c787b61307d5c787b313638307d5c787b323030307d2d5c787b323030617d5c787b323032387d5c787b323032397d5c787b323032667d5c787b323035667d5c787b333030307d5d293f' using utf8mb4)),_utf8mb4'') as char charset binary),X'ee',X'f5'),X'ef',X'f6'),2048)) VIRTUAL INVISIBLE,
  `locations_sort1` varbinary(2048) GENERATED ALWAYS AS (left(replace(replace(cast(coalesce(regexp_substr(coalesce(cast(`locfield1` as char charset utf8mb4),_utf8mb4''),convert(X'5b5e5c742d5c72205c787b38357d5c787b61307d5c787b313638307d5c787b323030307d2d5c787b323030617d5c787b323032387d5c787b323032397d5c787b323032667d5c787b323035667d5c787b333030307d5d283f733a2e2a5b5e5c742d5c72205c787b38357d5c787b61307d5c787b313638307d5c787b323030307d2d5c787b323030617d5c787b323032387d5c787b323032397d5c787b323032667d5c787b323035667d5c787b333030307d5d293f' using utf8mb4)),_utf8mb4'') as char charset binary),X'ee',X'f5'),X'ef',X'f6'),2048)) VIRTUAL INVISIBLE,
  `locations_sort2` varbinary(2048) GENERATED ALWAYS AS (left(replace(replace(cast(coalesce(regexp_substr(coalesce(cast(`locfield2` as char charset utf8mb4),_utf8mb4''),convert(X'5b5e5c742d5c72205c787b38357d5c787b61307d5c787b313638307d5c787b323030307d2d5c787b323030617d5c787b323032387d5c787b323032397d5c787b323032667d5c787b323035667d5c787b333030307d5d283f733a2e2a5b5e5c742d5c72205c787b38357d5c787b61307d5c787b313638307d5c787b323030307d2d5c787b323030617d5c787b323032387d5c787b323032397d5c787b323032667d5c787b323035667d5c787b333030307d5d293f' using utf8mb4)),_utf8mb4'') as char charset binary),X'ee',X'f5'),X'ef',X'f6'),2048)) VIRTUAL INVISIBLE,
  `locations_sort3` varbinary(2048) GENERATED ALWAYS AS (left(replace(replace(cast(coalesce(regexp_substr(coalesce(cast(`locfield3` as char charset utf8mb4),_utf8mb4''),convert(X'5b5e5c742d5c72205c787b38357d5c787b61307d5c787b313638307d5c787b323030307d2d5c787b323030617d5c787b323032387d5c787b323032397d5c787b323032667d5c787b323035667d5c787b333030307d5d283f733a2e2a5b5e5c742d5c72205c787b38357d5c787b61307d5c787b313638307d5c787b323030307d2d5c787b323030617d5c787b323032387d5c787b323032397d5c787b323032667d5c787b323035667d5c787b333030307d5d293f' using utf8mb4)),_utf8mb4'') as char charset binary),X'ee',X'f5'),X'ef',X'f6'),2048)) VIRTUAL INVISIBLE,
  `locations_sort4` varbinary(2048) GENERATED ALWAYS AS (left(replace(replace(cast(coalesce(regexp_substr(coalesce(cast(`locfield4` as char charset utf8mb4),_utf8mb4''),convert(X'5b5e5c742d5c72205c787b38357d5c787b61307d5c787b313638307d5c787b323030307d2d5c787b323030617d5c787b323032387d5c787b323032397d5c787b323032667d5c787b323035667d5c787b333030307d5d283f733a2e2a5b5e5c742d5c72205c787b38357d5c787b61307d5c787b313638307d5c787b323030307d2d5c787b323030617d5c787b323032387d5c787b323032397d5c787b323032667d5c787b323035667d5c787b333030307d5d293f' using utf8mb4)),_utf8mb4'') as char charset binary),X'ee',X'f5'),X'ef',X'f6'),2048)) VIRTUAL INVISIBLE,
  PRIMARY KEY (`locfield0`),
  KEY `locations_sort0` (`locations_sort0`),
  KEY `locations_sort1` (`locations_sort1`),
  KEY `locations_sort2` (`locations_sort2`),
  KEY `locations_sort3` (`locations_sort3`),
  KEY `locations_sort4` (`locations_sort4`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `locations` (`locfield0`, `locfield1`, `locfield2`, `locfield3`, `locfield4`, `locfield5`, `locfield6`, `locfield7`, `locfield8`, `locfield9`, `locfield10`, `locfield11`, `locfield12`, `locfield13`, `locfield14`, `locfield15`, `locfield16`, `locfield17`, `locfield18`, `locfield19`, `locfield20`, `locfield21`, `locfield22`, `locfield23`, `locfield24`, `locfield25`, `locations_sort0`, `locations_sort1`, `locations_sort2`, `locations_sort3`, `locations_sort4`) VALUES ('L1','Store','Shelf 1',NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,'L1','Store','Shelf 1','','');
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `pictures` (
  `ID` varchar(50) NOT NULL,
  `Picture` longblob DEFAULT NULL,
  PRIMARY KEY (`ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `schemaversion` (
  `part` varchar(20) NOT NULL,
  `version` int(11) DEFAULT NULL,
  PRIMARY KEY (`part`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `schemaversion` VALUES
('locations',5);
