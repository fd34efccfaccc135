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
  PRIMARY KEY (`locfield0`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `locations` VALUES
('L1','Store','Shelf 1',NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL);
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `pictures` (
  `ID` varchar(50) NOT NULL,
  `Picture` longblob DEFAULT NULL,
  PRIMARY KEY (`ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
