/*M!999999\- enable the sandbox mode */ 
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `complist` (
  `date` varchar(10) DEFAULT NULL,
  `time` varchar(10) DEFAULT NULL,
  `seconds` varchar(15) DEFAULT NULL,
  `masteritemid` varchar(50) DEFAULT NULL,
  `itemid` varchar(50) DEFAULT NULL,
  `username` varchar(90) DEFAULT NULL,
  `itename` varchar(90) DEFAULT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `curlist` (
  `date` varchar(10) DEFAULT NULL,
  `time` varchar(10) DEFAULT NULL,
  `seconds` varchar(15) DEFAULT NULL,
  `itemid` varchar(50) DEFAULT NULL,
  `userid` varchar(50) DEFAULT NULL,
  `username` varchar(90) DEFAULT NULL,
  `status` varchar(3) DEFAULT NULL,
  `dispnum` varchar(30) DEFAULT NULL,
  `units` int(11) DEFAULT NULL,
  `serial` varchar(50) DEFAULT NULL,
  KEY `curlist_item_user` (`itemid`,`userid`),
  KEY `curlist_user` (`userid`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `curlist` VALUES
('19/12/2026','19:32','01/01/2030','I1','U1','','OUT','1',1,'');
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `depositlist` (
  `date` varchar(10) DEFAULT NULL,
  `time` varchar(10) DEFAULT NULL,
  `userid` varchar(50) DEFAULT NULL,
  `units` double DEFAULT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `depositlist` VALUES
('19/12/2026','19:32','U1',10);
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `dispnumber` (
  `prefix` varchar(30) DEFAULT NULL,
  `body` varchar(30) DEFAULT NULL,
  UNIQUE KEY `dispnumber_prefix` (`prefix`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `dispnumber` VALUES
('','3');
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `loclist` (
  `date` varchar(10) DEFAULT NULL,
  `time` varchar(10) DEFAULT NULL,
  `seconds` varchar(15) DEFAULT NULL,
  `itemid` varchar(50) DEFAULT NULL,
  `locid` varchar(50) DEFAULT NULL,
  `username` varchar(90) DEFAULT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `loclist` VALUES
('19/12/2026','19:32','3880553577','I3','L1','Store,Shelf 1');
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `log` (
  `date` varchar(10) DEFAULT NULL,
  `time` varchar(10) DEFAULT NULL,
  `seconds` varchar(15) DEFAULT NULL,
  `itemid` varchar(50) DEFAULT NULL,
  `userid` varchar(50) DEFAULT NULL,
  `username` varchar(90) DEFAULT NULL,
  `status` varchar(100) DEFAULT NULL,
  `dispnum` varchar(30) DEFAULT NULL,
  `units` int(11) DEFAULT NULL,
  `price` varchar(10) DEFAULT NULL,
  `discount` varchar(10) DEFAULT NULL,
  `tax` varchar(6) DEFAULT NULL,
  `serial` varchar(50) DEFAULT NULL,
  `linetax` varchar(20) DEFAULT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `log` VALUES
('19/12/2026','19:32','3880553577','I1','U1','','OUT','1',1,'0','0','0','','0.00'),
('19/12/2026','19:32','3880553577','I2','U2','','OUT','2',1,'0','0','0','','0.00'),
('19/12/2026','19:32','3880553577','I2','U2','','IN','3',1,NULL,NULL,NULL,'',NULL);
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `pendingitems` (
  `booking` varchar(40) DEFAULT NULL,
  `itemid` varchar(50) DEFAULT NULL,
  `userid` varchar(50) DEFAULT NULL,
  `direction` varchar(3) DEFAULT NULL,
  `itembefore` text DEFAULT NULL,
  `itemafter` text DEFAULT NULL,
  `seq` int(11) DEFAULT NULL,
  UNIQUE KEY `pendingitems_booking` (`booking`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `pendingitems` VALUES
('sequence',NULL,NULL,NULL,NULL,NULL,5),
('t13b94006-800f-4054-86f2-8b8d3821095f','U1',NULL,'BAL',NULL,'{\"amount\":\"10.00\"}',4),
('t6b1e7eb8-d2ac-4c18-b961-a1516622ccca','I3',NULL,'LOC',NULL,'{\"location\":\"L1\"}',5);
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `reservelist` (
  `date` varchar(10) DEFAULT NULL,
  `time` varchar(10) DEFAULT NULL,
  `seconds` varchar(15) DEFAULT NULL,
  `itemid` varchar(50) DEFAULT NULL,
  `userid` varchar(50) DEFAULT NULL,
  `username` varchar(90) DEFAULT NULL,
  `status` varchar(3) DEFAULT NULL,
  `dispnum` varchar(30) DEFAULT NULL,
  `units` int(11) DEFAULT NULL,
  `arrival` int(11) DEFAULT NULL,
  KEY `reservelist_item` (`itemid`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `reservelist` VALUES
('19/12/2026','19:32','3880553577','I1','U2','Ms Ann, Lee','Res','0',1,1);
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `schemaversion` (
  `part` varchar(20) NOT NULL,
  `version` int(11) DEFAULT NULL,
  PRIMARY KEY (`part`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `schemaversion` VALUES
('log',2);
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `transdata` (
  `dispnum` varchar(30) DEFAULT NULL,
  `data1` varchar(255) DEFAULT NULL,
  `data2` varchar(255) DEFAULT NULL,
  `data3` varchar(255) DEFAULT NULL,
  `data4` varchar(255) DEFAULT NULL,
  `data` text DEFAULT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
