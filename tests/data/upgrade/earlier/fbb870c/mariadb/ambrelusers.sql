/*M!999999\- enable the sandbox mode */ 
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `bookedusers` (
  `booking` varchar(40) DEFAULT NULL,
  UNIQUE KEY `bookedusers_booking` (`booking`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `changedusers` (
  `token` varchar(40) DEFAULT NULL,
  UNIQUE KEY `changedusers_token` (`token`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `changedusers` VALUES
('tbdc07001-6826-4aa3-ad71-ef2707ef16a3'),
('w1cbb74ef-b8a6-4cd3-b65c-aff3eeac7ea0');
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
('users',5);
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `users` (
  `userfield0` varchar(50) NOT NULL,
  `userfield1` varchar(50) DEFAULT NULL,
  `userfield2` varchar(50) DEFAULT NULL,
  `userfield3` varchar(50) DEFAULT NULL,
  `userfield4` varchar(50) DEFAULT NULL,
  `userfield5` varchar(50) DEFAULT NULL,
  `userfield6` varchar(50) DEFAULT NULL,
  `userfield7` varchar(50) DEFAULT NULL,
  `userfield8` varchar(50) DEFAULT NULL,
  `userfield9` varchar(90) DEFAULT NULL,
  `userfield10` varchar(50) DEFAULT NULL,
  `userfield11` varchar(50) DEFAULT NULL,
  `userfield12` varchar(50) DEFAULT NULL,
  `userfield13` varchar(50) DEFAULT NULL,
  `userfield14` varchar(50) DEFAULT NULL,
  `userfield15` varchar(50) DEFAULT NULL,
  `userfield16` varchar(50) DEFAULT NULL,
  `userfield17` varchar(50) DEFAULT NULL,
  `userfield18` varchar(50) DEFAULT NULL,
  `userfield19` varchar(50) DEFAULT NULL,
  `userfield20` varchar(150) DEFAULT NULL,
  `userfield21` varchar(50) DEFAULT NULL,
  `userfield22` varchar(50) DEFAULT NULL,
  `userfield23` varchar(50) DEFAULT NULL,
  `userfield24` varchar(50) DEFAULT NULL,
  `userfield25` varchar(50) DEFAULT NULL,
  `users_sort0` varbinary(2048) GENERATED ALWAYS AS (left(replace(replace(cast(coalesce(regexp_substr(coalesce(cast(`userfield0` as char charset utf8mb4),_utf8mb4''),convert(X'5b5e5c742d5c72205c787b38357d5c787b61307d5c787b313638307d5c787b323030307d2d5c787b323030617d5c787b323032387d5c787b323032397d5c787b323032667d5c787b323035667d5c787b333030307d5d283f733a2e2a5b5e5c742d5c72205c787b38357d5c787b61307d5c787b313638307d5c787b323030307d2d5c787b323030617d5c787b323032387d5c787b323032397d5c787b323032667d5c787b323035667d5c787b333030307d5d293f' using utf8mb4)),_utf8mb4'') as char charset binary),X'ee',X'f5'),X'ef',X'f6'),2048)) VIRTUAL INVISIBLE,
  `users_sort1` varbinary(2048) GENERATED ALWAYS AS (left(replace(replace(cast(coalesce(regexp_substr(concat(concat(concat(concat(coalesce(cast(`userfield1` as char charset utf8mb4),_utf8mb4''),' '),coalesce(cast(`userfield2` as char charset utf8mb4),_utf8mb4'')),' '),coalesce(cast(`userfield3` as char charset utf8mb4),_utf8mb4'')),convert(X'5b5e5c742d5c72205c787b38357d5c787b61307d5c787b313638307d5c787b323030307d2d5c787b323030617d5c787b323032387d5c787b323032397d5c787b323032667d5c787b323035667d5c787b333030307d5d283f733a2e2a5b5e5c742d5c72205c787b38357d5c787b61307d5c787b313638307d5c787b323030307d2d5c787b323030617d5c787b323032387d5c787b323032397d5c787b323032667d5c787b323035667d5c787b333030307d5d293f' using utf8mb4)),_utf8mb4'') as char charset binary),X'ee',X'f5'),X'ef',X'f6'),2048)) VIRTUAL INVISIBLE,
  `users_sort2` varbinary(2048) GENERATED ALWAYS AS (left(replace(replace(cast(coalesce(regexp_substr(coalesce(cast(`userfield5` as char charset utf8mb4),_utf8mb4''),convert(X'5b5e5c742d5c72205c787b38357d5c787b61307d5c787b313638307d5c787b323030307d2d5c787b323030617d5c787b323032387d5c787b323032397d5c787b323032667d5c787b323035667d5c787b333030307d5d283f733a2e2a5b5e5c742d5c72205c787b38357d5c787b61307d5c787b313638307d5c787b323030307d2d5c787b323030617d5c787b323032387d5c787b323032397d5c787b323032667d5c787b323035667d5c787b333030307d5d293f' using utf8mb4)),_utf8mb4'') as char charset binary),X'ee',X'f5'),X'ef',X'f6'),2048)) VIRTUAL INVISIBLE,
  `users_sort3` varbinary(2048) GENERATED ALWAYS AS (left(replace(replace(cast(coalesce(regexp_substr(coalesce(cast(`userfield15` as char charset utf8mb4),_utf8mb4''),convert(X'5b5e5c742d5c72205c787b38357d5c787b61307d5c787b313638307d5c787b323030307d2d5c787b323030617d5c787b323032387d5c787b323032397d5c787b323032667d5c787b323035667d5c787b333030307d5d283f733a2e2a5b5e5c742d5c72205c787b38357d5c787b61307d5c787b313638307d5c787b323030307d2d5c787b323030617d5c787b323032387d5c787b323032397d5c787b323032667d5c787b323035667d5c787b333030307d5d293f' using utf8mb4)),_utf8mb4'') as char charset binary),X'ee',X'f5'),X'ef',X'f6'),2048)) VIRTUAL INVISIBLE,
  `users_sort4` varbinary(2048) GENERATED ALWAYS AS (left(replace(replace(cast(coalesce(regexp_substr(coalesce(cast(`userfield18` as char charset utf8mb4),_utf8mb4''),convert(X'5b5e5c742d5c72205c787b38357d5c787b61307d5c787b313638307d5c787b323030307d2d5c787b323030617d5c787b323032387d5c787b323032397d5c787b323032667d5c787b323035667d5c787b333030307d5d283f733a2e2a5b5e5c742d5c72205c787b38357d5c787b61307d5c787b313638307d5c787b323030307d2d5c787b323030617d5c787b323032387d5c787b323032397d5c787b323032667d5c787b323035667d5c787b333030307d5d293f' using utf8mb4)),_utf8mb4'') as char charset binary),X'ee',X'f5'),X'ef',X'f6'),2048)) VIRTUAL INVISIBLE,
  PRIMARY KEY (`userfield0`),
  KEY `users_sort0` (`users_sort0`),
  KEY `users_sort1` (`users_sort1`),
  KEY `users_sort2` (`users_sort2`),
  KEY `users_sort3` (`users_sort3`),
  KEY `users_sort4` (`users_sort4`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `users` (`userfield0`, `userfield1`, `userfield2`, `userfield3`, `userfield4`, `userfield5`, `userfield6`, `userfield7`, `userfield8`, `userfield9`, `userfield10`, `userfield11`, `userfield12`, `userfield13`, `userfield14`, `userfield15`, `userfield16`, `userfield17`, `userfield18`, `userfield19`, `userfield20`, `userfield21`, `userfield22`, `userfield23`, `userfield24`, `userfield25`, `users_sort0`, `users_sort1`, `users_sort2`, `users_sort3`, `users_sort4`) VALUES ('U1','Mr','Bob','Khan',NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,'10.00',NULL,'U1','Mr Bob Khan','','',''),
('U2','Ms','Ann','Lee',NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,'0.00',NULL,'U2','Ms Ann Lee','','','');
