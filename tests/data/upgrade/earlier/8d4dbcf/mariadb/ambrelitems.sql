/*M!999999\- enable the sandbox mode */ 
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `bookeditems` (
  `booking` varchar(40) DEFAULT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `bookeditems` VALUES
('67321998-1239-4ab5-8715-e713baa7c143');
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `items` (
  `itemfield0` varchar(50) NOT NULL,
  `itemfield1` varchar(100) DEFAULT NULL,
  `itemfield2` varchar(100) DEFAULT NULL,
  `itemfield3` varchar(100) DEFAULT NULL,
  `itemfield4` varchar(100) DEFAULT NULL,
  `itemfield5` varchar(100) DEFAULT NULL,
  `itemfield6` varchar(100) DEFAULT NULL,
  `itemfield7` varchar(100) DEFAULT NULL,
  `itemfield8` varchar(150) DEFAULT NULL,
  `itemfield9` varchar(50) DEFAULT NULL,
  `itemfield10` varchar(50) DEFAULT NULL,
  `itemfield11` varchar(50) DEFAULT NULL,
  `itemfield12` varchar(50) DEFAULT NULL,
  `itemfield13` varchar(50) DEFAULT NULL,
  `itemfield14` varchar(50) DEFAULT NULL,
  `itemfield15` varchar(50) DEFAULT NULL,
  `itemfield16` varchar(50) DEFAULT NULL,
  `itemfield17` varchar(50) DEFAULT NULL,
  `itemfield18` varchar(50) DEFAULT NULL,
  `itemfield19` varchar(150) DEFAULT NULL,
  `itemfield20` varchar(150) DEFAULT NULL,
  `itemfield21` varchar(150) DEFAULT NULL,
  `itemfield22` varchar(150) DEFAULT NULL,
  `itemfield23` varchar(150) DEFAULT NULL,
  `itemfield24` varchar(150) DEFAULT NULL,
  `itemfield25` varchar(150) DEFAULT NULL,
  `itemfield26` varchar(50) DEFAULT NULL,
  `itemfield27` varchar(50) DEFAULT NULL,
  `itemfield28` varchar(50) DEFAULT NULL,
  `itemfield29` varchar(50) DEFAULT NULL,
  `itemfield30` varchar(50) DEFAULT NULL,
  `itemfield31` varchar(50) DEFAULT NULL,
  `itemfield32` varchar(50) DEFAULT NULL,
  `itemfield33` varchar(50) DEFAULT NULL,
  `itemfield34` varchar(50) DEFAULT NULL,
  `itemfield35` varchar(50) DEFAULT NULL,
  `itemfield36` text DEFAULT NULL,
  PRIMARY KEY (`itemfield0`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `items` VALUES
('I1','Cordless drill',NULL,NULL,NULL,NULL,NULL,'OUT',NULL,'01/01/2030','19/12/2026','08:57','U1','19/12/2026','08:57',NULL,NULL,'3976300800','3880515464',NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,'0',NULL,'0',NULL,NULL,NULL,NULL,NULL),
('I2','Hand saw',NULL,NULL,NULL,NULL,NULL,'IN',NULL,'','19/12/2026','08:57','','19/12/2026','08:57',NULL,NULL,'3880515464','3880515464',NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,'1',NULL,'0',NULL,NULL,NULL,NULL,NULL),
('I3','Ladder',NULL,NULL,NULL,NULL,NULL,'IN',NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,'1',NULL,'0',NULL,NULL,NULL,'L1',NULL),
('S1','Batteries',NULL,NULL,NULL,NULL,NULL,'IN',NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,'5',NULL,'2.50',NULL,NULL,NULL,NULL,NULL);
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `pictures` (
  `ID` varchar(50) NOT NULL,
  `Picture` longblob DEFAULT NULL,
  PRIMARY KEY (`ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
