/*M!999999\- enable the sandbox mode */ 
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `bookeditems` (
  `booking` varchar(40) DEFAULT NULL,
  UNIQUE KEY `bookeditems_booking` (`booking`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `bookedusers` (
  `booking` varchar(40) DEFAULT NULL,
  UNIQUE KEY `bookedusers_booking` (`booking`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `changeditems` (
  `token` varchar(40) DEFAULT NULL,
  UNIQUE KEY `changeditems_token` (`token`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `changeditems` VALUES
('w9e4f5887-d02f-46e4-b98d-19993f9732ed');
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `changedusers` (
  `token` varchar(40) DEFAULT NULL,
  UNIQUE KEY `changedusers_token` (`token`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `changedusers` VALUES
('w25e51489-dcad-499d-bbb3-a70ef6164aad');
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
('28/12/2026','20:20','01/01/2030','I1','U1','','OUT','1',1,'');
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `depositlist` (
  `date` varchar(10) DEFAULT NULL,
  `time` varchar(10) DEFAULT NULL,
  `userid` varchar(50) DEFAULT NULL,
  `units` decimal(19,4) DEFAULT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `depositlist` VALUES
('28/12/2026','20:20','U1',10.0000);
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
  `itemfield36` varchar(1024) DEFAULT NULL,
  PRIMARY KEY (`itemfield0`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `items` VALUES
('I1','Cordless drill',NULL,NULL,NULL,NULL,NULL,'OUT',NULL,'01/01/2030','28/12/2026','20:20','U1','28/12/2026','20:20',NULL,NULL,'3976300800','3881334008',NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,'0',NULL,'0',NULL,NULL,NULL,NULL,NULL),
('I2','Hand saw',NULL,NULL,NULL,NULL,NULL,'IN',NULL,'','28/12/2026','20:20','','28/12/2026','20:20',NULL,NULL,'3881334008','3881334008',NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,'1',NULL,'0',NULL,NULL,NULL,NULL,NULL),
('I3','Ladder',NULL,NULL,NULL,NULL,NULL,'IN',NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,'1',NULL,'0',NULL,NULL,NULL,'L1',NULL),
('S1','Batteries',NULL,NULL,NULL,NULL,NULL,'IN',NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,'5',NULL,'2.50',NULL,NULL,NULL,NULL,NULL);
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
('28/12/2026','20:20','3881334008','I3','L1','Store,Shelf 1');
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
  `price` varchar(20) DEFAULT NULL,
  `discount` varchar(20) DEFAULT NULL,
  `tax` varchar(20) DEFAULT NULL,
  `serial` varchar(50) DEFAULT NULL,
  `linetax` varchar(20) DEFAULT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `log` VALUES
('28/12/2026','20:20','3881334008','I1','U1','','OUT','1',1,'0','0','0','','0.00'),
('28/12/2026','20:20','3881334008','I2','U2','','OUT','2',1,'0','0','0','','0.00'),
('28/12/2026','20:20','3881334008','I2','U2','','IN','3',1,NULL,NULL,NULL,'',NULL);
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `logmarks` (
  `mark` varchar(40) DEFAULT NULL,
  UNIQUE KEY `logmarks_mark` (`mark`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `logmarks` VALUES
('c651d7a7eb9dcf6e34e6d49e9abf71133e1b0f4e');
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `pendingchanges` (
  `token` varchar(40) DEFAULT NULL,
  `seq` int(11) DEFAULT NULL,
  `recordid` varchar(50) DEFAULT NULL,
  `kind` varchar(3) DEFAULT NULL,
  `detail` text DEFAULT NULL,
  `witness` varchar(40) DEFAULT NULL,
  UNIQUE KEY `pendingchanges_token` (`token`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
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
  `witness` varchar(40) DEFAULT NULL,
  UNIQUE KEY `pendingitems_booking` (`booking`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `pendingitems` VALUES
('sequence',NULL,NULL,NULL,NULL,NULL,0,NULL);
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `pictures` (
  `ID` varchar(50) NOT NULL,
  `Picture` mediumblob DEFAULT NULL,
  PRIMARY KEY (`ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `picturesl` (
  `ID` varchar(50) NOT NULL,
  `Picture` mediumblob DEFAULT NULL,
  PRIMARY KEY (`ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `picturesu` (
  `ID` varchar(50) NOT NULL,
  `Picture` mediumblob DEFAULT NULL,
  PRIMARY KEY (`ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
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
('28/12/2026','20:20','3881334008','I1','U2','Ms Ann, Lee','Res','0',1,1);
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `schemaversion` (
  `part` varchar(20) NOT NULL,
  `version` int(11) DEFAULT NULL,
  PRIMARY KEY (`part`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `schemaversion` VALUES
('items',5),
('locations',5),
('log',5),
('users',5);
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `stockmarks` (
  `mark` varchar(40) DEFAULT NULL,
  UNIQUE KEY `stockmarks_mark` (`mark`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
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
