/*M!999999\- enable the sandbox mode */ 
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
  PRIMARY KEY (`userfield0`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `users` VALUES
('U1','Mr','Bob','Khan',NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,'10.00',NULL),
('U2','Ms','Ann','Lee',NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,'0.00',NULL);
